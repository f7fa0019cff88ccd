/*
 * Shared fixture code for the conduit tests. SetUp points the sync library at a folder and a
 * driver registry of the test's own, creates a practice database, and opens a desktop connection
 * to it. It then prepares one handheld folder with empty patient and history databases and a
 * preference database. Helpers read and rewrite the handheld's stored database files, run
 * SyncTables against the current table description, and query the desktop over that one
 * connection. The connection is closed around file copies and reopened afterwards.
 */
#include "SyncTestEnvironment.h"

#include "FieldConversion.h"
#include "HotSyncLog.h"
#include "PracticeDatabase.h"
#include "SyncManager.h"
#include "SyncTables.h"
#include "UserData.h"
#include "Workgroup.h"

#include <cstdlib>
#include <filesystem>

namespace {

// Test programs live in <build>/tests, the generated odbcinst.ini in <build>/odbc.
std::string driverRegistryFolder()
{
    // Resolves the running test binary through /proc/self/exe, which is Linux-specific, then goes
    // two levels up to the build folder.
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "odbc").string();
}

std::string shippedTableDescription()
{
    return (std::filesystem::path(VANTORA_SOURCE_DIR) / "conduit" / "Velvix.vlx").string();
}

}  // namespace

hotsync::PalmRecord changedPatient(std::uint32_t recordId, const std::string& recordStamp,
                                   const demohandheld::Patient& patient)
{
    return hotsync::PalmRecord{recordId, SYNC_REC_DIRTY, 0, demohandheld::patientBytes(recordStamp, patient)};
}

hotsync::PalmRecord deletedPatient(std::uint32_t recordId, const std::string& recordStamp,
                                   const demohandheld::Patient& patient)
{
    // Differs from changedPatient only in the third record field, which gets 8 instead of 0.
    return hotsync::PalmRecord{recordId, SYNC_REC_DIRTY, 8, demohandheld::patientBytes(recordStamp, patient)};
}

void SyncTest::SetUp()
{
    ::setenv("HOTSYNC_DIR", temp.file("HotSync").c_str(), 1);
    ::setenv("ODBCSYSINI", driverRegistryFolder().c_str(), 1);
    // The database is created in the test's temp folder, so each test starts from a new file.
    databasePath = temp.file("practice.mdb");
    std::string error;
    ASSERT_TRUE(practicedb::createPracticeDatabase(databasePath, error)) << error;
    reopenDesktop();

    // Each test starts with one handheld folder in use, named Handheld, for the fixture's standard
    // user.
    useHandheld(addHandheld("Handheld", kUserName, kUserId));
    tableDescriptionPath = shippedTableDescription();
}

std::string SyncTest::addHandheld(const std::string& folderName, const std::string& userName, std::uint32_t userId)
{
    const std::string folder = temp.file(folderName);
    std::filesystem::create_directories(folder);
    useHandheld(folder);
    demohandheld::writeHotSyncUser(folder, userName, userId);
    // A new handheld gets empty patient and history databases and a preference database built from
    // 0, and its user data points the conduit at the test database and its workgroup file.
    storeDatabase(demohandheld::emptyDatabase(demohandheld::kPatientsDatabase, demohandheld::patientLayout()));
    storeDatabase(demohandheld::emptyDatabase(demohandheld::kHistoryDatabase, demohandheld::historyLayout()));
    storeDatabase(demohandheld::preferenceDatabase(0));
    EXPECT_EQ(UserDataSetString(userId, kConduitName, "DBQ", databasePath.c_str()), 0);
    EXPECT_EQ(UserDataSetString(userId, kConduitName, "SystemDB", jet::workgroupPathFor(databasePath).c_str()), 0);
    return folder;
}

void SyncTest::useHandheld(const std::string& folder)
{
    handheldFolder = folder;
    // The sync library is given the same folder, so the fixture's file helpers and the library
    // work on one handheld.
    ASSERT_EQ(SyncSetHandheldFolder(handheldFolder.c_str()), SYNC_OK);
}

void SyncTest::TearDown()
{
    // Closes each handle from 1 to 32, so a database left open by one test does not stay open into
    // the next.
    for (int handle = 1; handle <= 32; ++handle)
        SyncCloseDB(static_cast<std::uint8_t>(handle));
}

void SyncTest::reopenDesktop()
{
    std::string error;
    desktop = jet::Connection::open(practicedb::connectionSettings(databasePath), error);
    ASSERT_TRUE(desktop) << error;
}

void SyncTest::backUpDesktop(const std::string& backupPath)
{
    // Releases the connection before copying, so the file is copied while closed.
    desktop.reset();
    std::filesystem::copy_file(databasePath, backupPath, std::filesystem::copy_options::overwrite_existing);
    reopenDesktop();
}

void SyncTest::restoreDesktop(const std::string& backupPath)
{
    desktop.reset();
    // Removes any -wal and -shm files left beside the database, so the restored copy is opened on
    // its own.
    for (const char* suffix : {"-wal", "-shm"})
        std::filesystem::remove(databasePath + suffix);
    std::filesystem::copy_file(backupPath, databasePath, std::filesystem::copy_options::overwrite_existing);
    reopenDesktop();
}

void SyncTest::registerHandheld()
{
    execute("INSERT INTO VXUSERS (PDTId, TerminalId, PDTOwner) VALUES (" + std::to_string(kUserId) + ", 1, 'Dr Alma')");
}

void SyncTest::synchronise(int purgeFlag)
{
    // A full run must return 0; the two variants below expect 1, for a run that stops short or
    // refuses records.
    EXPECT_EQ(SyncTables(purgeFlag, kConduitName, tableDescriptionPath, "", ""), 0);
}

void SyncTest::synchroniseUntilTheRunEnds()
{
    EXPECT_EQ(SyncTables(0, kConduitName, tableDescriptionPath, "", ""), 1);
}

void SyncTest::synchroniseRefusing(std::size_t records)
{
    EXPECT_EQ(SyncTables(0, kConduitName, tableDescriptionPath, "", ""), 1);
    // The log must also state how many records were refused.
    EXPECT_TRUE(logged("Handheld records not applied: " + std::to_string(records))) << logText();
}

void SyncTest::storeDatabase(const hotsync::PalmDatabase& database)
{
    std::string error;
    ASSERT_TRUE(hotsync::savePalmDatabaseFile(handheldFolder + "/" + database.name + ".pdb", database, error)) << error;
}

hotsync::PalmDatabase SyncTest::storedDatabase(const std::string& name)
{
    hotsync::PalmDatabase database;
    std::string error;
    EXPECT_TRUE(hotsync::loadPalmDatabaseFile(handheldFolder + "/" + name + ".pdb", database, error)) << error;
    return database;
}

void SyncTest::storePatients(const std::vector<hotsync::PalmRecord>& records)
{
    hotsync::PalmDatabase patients = demohandheld::emptyDatabase(demohandheld::kPatientsDatabase,
                                                                 demohandheld::patientLayout());
    // Replaces all patient records at once, keeping the layout from emptyDatabase.
    patients.records = records;
    storeDatabase(patients);
}

std::string SyncTest::rancod()
{
    hotsync::PalmDatabase preferences = storedDatabase(demohandheld::kPreferenceDatabase);
    // Converts the first field of the first preference record to its literal form; at() throws if
    // the database holds no record.
    std::vector<std::uint8_t> record(preferences.records.at(0).bytes.begin(), preferences.records.at(0).bytes.end());
    std::string literal;
    ConvertField(ConversionMode::RecordToLiteral, record, literal, demohandheld::preferenceLayout().fields[0]);
    return literal;
}

hotsync::PalmRecord SyncTest::handheldPatient(int patientId)
{
    for (const hotsync::PalmRecord& record : storedPatients().records)
        if (demohandheld::patientField(record.bytes, "id") == std::to_string(patientId))
            return record;
    // Returns an empty record after the failure so the caller can carry on.
    ADD_FAILURE() << "the handheld holds no patient " << patientId;
    return {};
}

bool SyncTest::handheldHasPatient(int patientId)
{
    for (const hotsync::PalmRecord& record : storedPatients().records)
        if (demohandheld::patientField(record.bytes, "id") == std::to_string(patientId))
            return true;
    return false;
}

void SyncTest::editOnHandheld(const demohandheld::Patient& patient, const std::string& recordStamp,
                              std::uint8_t category)
{
    rewriteOnHandheld(patient.id, [&](hotsync::PalmRecord& record) {
        record.category = category;
        record.bytes = demohandheld::patientBytes(recordStamp, patient);
    });
}

void SyncTest::changeOnHandheld(int patientId, const std::string& fieldName, const std::string& text,
                                const std::string& recordStamp)
{
    rewriteOnHandheld(patientId, [&](hotsync::PalmRecord& record) {
        demohandheld::setPatientField(record.bytes, fieldName, text);
        // Writes the stamp over the first bytes of the record; the field set just before stays in
        // the rest of the bytes.
        record.bytes.replace(0, recordStamp.size(), recordStamp);
    });
}

void SyncTest::rewriteOnHandheld(int patientId, const std::function<void(hotsync::PalmRecord&)>& change)
{
    hotsync::PalmDatabase patients = storedPatients();
    for (hotsync::PalmRecord& record : patients.records) {
        if (demohandheld::patientField(record.bytes, "id") != std::to_string(patientId))
            continue;
        change(record);
        // Only the first matching patient is changed; it is marked SYNC_REC_DIRTY whatever flags
        // it held, and then saved.
        record.flags = SYNC_REC_DIRTY;
        storeDatabase(patients);
        return;
    }
    ADD_FAILURE() << "the handheld holds no patient " << patientId;
}

void SyncTest::insertDesktopPatient(const demohandheld::Patient& patient, const std::string& vxts)
{
    std::string names = "'";
    // Doubles each single quote, so a name like O'Neil stays inside the SQL string literal.
    for (char c : patient.names)
        names += c == '\'' ? std::string("''") : std::string(1, c);
    // The birth date goes between # signs as a date literal, and vxts is inserted as given, so the
    // caller passes it already in SQL form.
    execute("INSERT INTO Patient (PatientId, [Names], DateOfBirth, AccountNumber, InsuranceCode, InFacilityCode, "
            "InWardCode, InDoctorCode, VXTS) VALUES (" +
            std::to_string(patient.id) + ", " + names + "', #" + patient.birth + "#, '" + patient.account + "', " +
            std::to_string(patient.insurance) + ", " + std::to_string(patient.facility) + ", " +
            std::to_string(patient.ward) + ", " + std::to_string(patient.doctor) + ", " + vxts + ")");
}

void SyncTest::execute(const std::string& sql)
{
    long affected = 0;
    std::string error;
    ASSERT_TRUE(desktop->execute(sql, affected, error)) << sql << ": " << error;
}

jet::Rows SyncTest::query(const std::string& sql)
{
    jet::Rows rows;
    std::string error;
    EXPECT_TRUE(desktop->query(sql, rows, error)) << sql << ": " << error;
    return rows;
}

std::int64_t SyncTest::count(const std::string& sql)
{
    jet::Rows rows = query(sql);
    // When there is no row or the first value is not an integer, the expectation fails and -1 is
    // returned.
    const std::int64_t* value = rows.rows.empty() ? nullptr : std::get_if<std::int64_t>(&rows.rows[0][0]);
    EXPECT_TRUE(value) << sql;
    return value != nullptr ? *value : -1;
}

std::string SyncTest::text(const std::string& sql)
{
    jet::Rows rows = query(sql);
    // No row and a null value both read as the empty string.
    if (rows.rows.empty() || jet::isNull(rows.rows[0][0]))
        return "";
    const jet::Value& value = rows.rows[0][0];
    if (const auto* number = std::get_if<std::int64_t>(&value))
        return std::to_string(*number);
    if (const auto* real = std::get_if<double>(&value))
        return std::to_string(*real);
    // Any other type is taken as a string; std::get throws if it is not one.
    return std::get<std::string>(value);
}

std::string SyncTest::desktopHistory(int patientId)
{
    std::string codes;
    // Codes come in ascending order, each followed by a semicolon, so codes 3 and 12 give "3;12;".
    for (const auto& row : query("SELECT SicknessCode FROM PatientHistory WHERE PatientId = " +
                                 std::to_string(patientId) + " ORDER BY SicknessCode")
                               .rows)
        codes += std::to_string(std::get<std::int64_t>(row[0])) + ";";
    return codes;
}

std::multiset<std::string> SyncTest::desktopHistoryRecords()
{
    std::multiset<std::string> records;
    // Rebuilds handheld-format bytes from each desktop row so the two multisets compare directly,
    // duplicates included.
    for (const auto& row : query("SELECT PatientId, SicknessCode, SicknessTypeCode FROM PatientHistory").rows)
        records.insert(demohandheld::historyBytes(static_cast<int>(std::get<std::int64_t>(row[0])),
                                                  static_cast<int>(std::get<std::int64_t>(row[1])),
                                                  static_cast<int>(std::get<std::int64_t>(row[2]))));
    return records;
}

std::multiset<std::string> SyncTest::handheldHistoryRecords()
{
    std::multiset<std::string> records;
    for (const hotsync::PalmRecord& record : storedDatabase(demohandheld::kHistoryDatabase).records)
        records.insert(record.bytes);
    return records;
}

std::string SyncTest::logText() const
{
    return testsupport::readFile(temp.file("HotSync") + "/" + HOTSYNC_LOG_FILE_NAME);
}

bool SyncTest::logged(const std::string& entry) const
{
    // The tab before and the newline after make the match cover a whole logged value, not a prefix
    // or a part of a longer one.
    return logText().find("\t" + entry + "\n") != std::string::npos;
}

void SyncTest::useTableDescription(const std::string& text)
{
    // Later syncs read this file in place of the shipped description.
    tableDescriptionPath = temp.file("Test.vlx");
    testsupport::writeFile(tableDescriptionPath, text);
}
