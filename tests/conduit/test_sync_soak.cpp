// The soak's invariants in one run. Two handhelds edit, add and delete patients at random while a
// clerk adds, edits and deletes patients and adds charges through the desktop's own
// routines, on a connection of her own, before and while the real hotsync program runs. After one
// more HotSync of each handheld: no charge, history or visiting-doctor row without its patient;
// every patient under the id she was made with, on every side; each handheld, the desktop and that
// handheld's mirror alike field by field, history included; every charge with its own patient.
//
// Each patient carries a token of her own, the first word of her names and her whole account, so
// that one moved to another id, or merged into another, shows on every side. The choices come from
// a seed: VANTORA_SOAK_SEED and VANTORA_SOAK_ROUNDS run another one, or a longer soak. Where the
// clerk's saves fall among a running HotSync's steps is the machine's: the invariants hold for any.
// VANTORA_SOAK_SERIAL=1 keeps her saves until each HotSync has ended, so that a seed repeats its run.
#include "ClerkAndHotSync.h"

#include "FieldConversion.h"
#include "Messages.h"
#include "SyncManager.h"
#include "VNSQLCharges.h"
#include "VNSQLPatients.h"

#include <QDateTime>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <tuple>

using demohandheld::Patient;

namespace {

// Used when the environment names no seed or no rounds; kFirstPatients is how many patients the
// clerk adds before the first HotSyncs.
constexpr unsigned kDefaultSeed = 23;
constexpr unsigned kDefaultRounds = 20;
constexpr int kFirstPatients = 40;
// Counting the first run: hotSync starts its retry loop at 1, so one HotSync runs at most this
// many times.
constexpr int kHotSyncTries = 10;  // of a HotSync that found the desktop held by the clerk
// O'HARA carries a quote, so some names pass through the doubled-quote literals that unquoted
// reads back.
const char* const kSurnames[] = {"NOVAK", "O'HARA", "LINDQVIST", "ABARA", "MEYER", "DUPONT"};

// Unset or empty gives the fallback; any other text goes through std::stoul, which throws on text
// that is not a number, and is then narrowed to unsigned.
unsigned fromEnvironment(const char* name, unsigned fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? static_cast<unsigned>(std::stoul(value)) : fallback;
}

// One simulated handheld. Its new patients take ids nextId..lastId, set after its first HotSync.
// deletedLastRound is read by the other handheld's deletionTarget and by clerksWork, which aim
// edits at patients just deleted there.
struct Handheld {
    std::string name;
    std::string folder;
    // Matched against VXPatient.PDTId in mirrorPatients to pick this handheld's mirror rows.
    std::uint32_t userId = 0;
    int nextId = 0;  // the next id of its range
    // Inclusive: editHandheld adds a patient only while nextId <= lastId.
    int lastId = 0;
    std::set<std::string> deletedLastRound;  // tokens
};

// Kept per token in identities. bornId stays 0 until the desktop or handheld gives an id;
// expectIdentitiesKept reports a token under any other id, and a missing token only when bornId is
// set and no deletion was asked.
struct Identity {
    int bornId = 0;
    bool deletionAsked = false;  // by a handheld or the clerk, granted or not
};

// The clerk's saves for one HotSync: the first list runs on her own thread during the run, the
// second once it has ended.
struct ClerksWork {
    std::vector<std::function<void()>> whileItRuns;
    std::vector<std::function<void()>> afterwards;
};

// A charge InsertCharge reported stored; expectChargesWithTheirPatients looks it up by "patientId
// date time".
struct ChargeMade {
    std::string token;
    int patientId = 0;
    std::string date;  // the key as stored
    std::string time;
};

// The names up to the first space; with no space, find gives npos and substr returns all the
// names. "K10003 NOVAK 17" gives "K10003".
std::string tokenOf(const Patient& patient)
{
    return patient.names.substr(0, patient.names.find(' '));
}

// One line for the journal and for failure messages.
std::string describe(const Patient& patient)
{
    std::ostringstream text;
    text << "[" << patient.names << " | " << patient.birth << " | " << patient.account << " | ins " << patient.insurance
         << " | fac " << patient.facility << " ward " << patient.ward << " doc " << patient.doctor << "]";
    return text.str();
}

// Every field but the id, which the callers compare as the map key.
bool sameFields(const Patient& a, const Patient& b)
{
    return std::tie(a.names, a.birth, a.account, a.insurance, a.facility, a.ward, a.doctor) ==
           std::tie(b.names, b.birth, b.account, b.insurance, b.facility, b.ward, b.doctor);
}

// "'O''HARA'" as the text it stands for.
std::string unquoted(const std::string& literal)
{
    std::string text;
    // Drops the outer quotes; after copying a quote it skips the next one. For "'O''HARA'", i=2
    // copies the quote and i=3 is skipped, giving O'HARA.
    for (std::size_t i = 1; i + 1 < literal.size(); ++i) {
        text += literal[i];
        if (literal[i] == '\'')
            ++i;
    }
    return text;
}

// "#1950-1-31#" as the desktop stores it.
std::string isoDate(const std::string& literal)
{
    // "#1950-1-31#" gives 1950-01-31; fields sscanf cannot read stay 0.
    int year = 0, month = 0, day = 0;
    std::sscanf(literal.c_str(), "#%d-%d-%d#", &year, &month, &day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

// The fields in the order Patient is built, the same order patientRows uses for desktop rows;
// std::stoi throws on a field that is not a number.
Patient patientOf(const std::string& bytes)
{
    auto field = [&](const char* name) { return demohandheld::patientField(bytes, name); };
    return Patient{std::stoi(field("id")),     unquoted(field("names")),      isoDate(field("birth")),
                   unquoted(field("account")), std::stoi(field("insurance")), std::stoi(field("facility")),
                   std::stoi(field("ward")),   std::stoi(field("doctor"))};
}

// "patient 1003 sickness 2 type 1" of a handheld history record.
std::string historyItem(const std::string& bytes)
{
    // The first field of historyLayout, whatever its name, is labelled patient. This is the text
    // expectHandheldAsDesktop builds from desktop rows, so the two multisets compare item by item.
    std::vector<std::uint8_t> record(bytes.begin(), bytes.end());
    std::string item;
    for (const HandheldFieldDescriptor& field : demohandheld::historyLayout().fields) {
        std::string literal;
        ConvertField(ConversionMode::RecordToLiteral, record, literal, field);
        item += (item.empty() ? "patient " : field.name == "sickness" ? " sickness " : " type ") + literal;
    }
    return item;
}

// What a holds and b does not, one item a line.
std::string onlyIn(const std::multiset<std::string>& a, const std::multiset<std::string>& b)
{
    // On multisets, set_difference counts repeats: an item twice in a and once in b is listed
    // once.
    std::vector<std::string> missing;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(missing));
    std::string text;
    for (const std::string& item : missing)
        text += "\n  " + item;
    return text;
}

// Null reads as 0; any other value must hold an integer, or std::get throws.
int number(const jet::Value& value)
{
    return jet::isNull(value) ? 0 : static_cast<int>(std::get<std::int64_t>(value));
}

// Integers as decimal text, null as empty, anything else as its string.
std::string cell(const jet::Value& value)
{
    if (const auto* number = std::get_if<std::int64_t>(&value))
        return std::to_string(*number);
    return jet::isNull(value) ? "" : std::get<std::string>(value);
}

// Shares one seeded generator across every choice, and collects the identities, charges and
// journal that the final checks and the failure report read.
class SoakTest : public ClerkAndHotSyncTest {
protected:
    void SetUp() override
    {
        // The base fixture gives the first handheld's folder and kUserId; the second is added with
        // user id 77, which is also stored as its userId.
        ClerkAndHotSyncTest::SetUp();
        first = {"A", handheldFolder, kUserId};
        second = {"B", addHandheld("Second", "Dr Bo", 77), 77};
        random.seed(seed);
        // Every message the desktop code raises is journalled and answered Ok, so nothing waits on
        // a dialog.
        SetMessageHandler([this](const QString& text, MessageButtons) {
            note("message: " + text.toStdString());
            return MessageAnswer::Ok;
        });
    }

    void TearDown() override
    {
        // Cleared before the base teardown, so the handler and its this pointer are gone first.
        SetMessageHandler(nullptr);
        ClerkAndHotSyncTest::TearDown();
    }

    // Uniform in 0..count-1; callers keep count above zero.
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }
    const Patient& anyOf(const std::vector<Patient>& patients)
    {
        return patients[pick(static_cast<int>(patients.size()))];
    }
    // Numbered by the size of identities, so each caller enters a token there before asking for
    // the next: with 40 identities the next token is K10040.
    std::string newToken() { return "K" + std::to_string(10000 + static_cast<int>(identities.size())); }
    std::string newNames(const std::string& token)
    {
        // The token first so tokenOf finds it again; the counter makes every names new, so a
        // changed names always differs from the last.
        return token + " " + kSurnames[pick(static_cast<int>(std::size(kSurnames)))] + " " +
               std::to_string(++namesGiven);
    }
    std::string birthDate()
    {
        // Days stop at 28, so every year and month gives a valid date; years run 1930 to 1999.
        return QDate{1930 + pick(70), 1 + pick(12), 1 + pick(28)}.toString("yyyy-MM-dd").toStdString();
    }
    void note(std::string line)
    {
        // Newlines flattened so each journal entry keeps to one line.
        std::replace(line.begin(), line.end(), '\n', ' ');
        journal << line << "\n";
    }
    void noteResult(const std::string& what, qint16 result, const QString& error)
    {
        note(what + ": " + std::to_string(result) + " " + error.toStdString());
    }

    // The handheld's clock runs up to ten minutes behind or ahead of the desktop's.
    std::string handheldStamp()
    {
        // One to ten minutes, ahead or behind by a coin toss; the offset is never zero.
        const int minutes = 1 + pick(10);
        const QDateTime at = QDateTime::currentDateTime().addSecs(60 * (pick(2) == 0 ? minutes : -minutes));
        return demohandheld::stamp(at.date().year(), at.date().month(), at.date().day(), at.time().hour(),
                                   at.time().minute(), at.time().second());
    }

    // The clerk's new patient, through the patient editor's routine.
    void clerkAddsPatient(const std::string& why)
    {
        const std::string token = newToken();
        // The token is entered before the insert, so newToken moves on even if the insert fails.
        identities[token] = {};
        const std::string names = newNames(token);
        const QDate birth = QDate::fromString(QString::fromStdString(birthDate()), "yyyy-MM-dd");
        const int insurance = pick(4);
        PatientHistoryChanges history;
        // Zero to two items with sicknesses 1, 2, so no two share a key.
        for (int sickness = 1, items = pick(3); sickness <= items; ++sickness)
            history.push_back({static_cast<qint16>(sickness), static_cast<qint16>(pick(3))});
        qint16 id = 0;
        QString error;
        // bornId takes the id the call left, 0 as initialised if it set none.
        const qint16 result = InsertPatient(id, QString::fromStdString(names), birth, QString::fromStdString(token),
                                            static_cast<qint16>(insurance), history, error);
        identities[token].bornId = id;
        noteResult(why + "clerk adds " + token + " as " + std::to_string(id), result, error);
    }

    void clerkCharges(const Patient& patient, const std::string& why)
    {
        QDate date;
        QTime time;
        QString error;
        // date and time come back from the call and are read afterwards; only a charge stored with
        // result 0 is kept, under the patient's account as its token.
        const qint16 result = InsertCharge(static_cast<qint16>(patient.id), date, time, QDate::currentDate(), 1, 1, 0,
                                           1, ";", ";", 0, error);
        if (result == 0)
            charges.push_back({patient.account, patient.id, date.toString("yyyy-MM-dd").toStdString(),
                               time.toString("HH:mm:ss").toStdString()});
        noteResult(why + "clerk charges " + std::to_string(patient.id) + " " + patient.account, result, error);
    }

    // The clerk's work around one HotSync: every editor is opened, and every patient chosen, before
    // it starts; the saves come, in a random order, while it runs or once it has ended.
    ClerksWork clerksWork(const std::string& why, const Handheld& syncing)
    {
        std::vector<std::function<void()>> work;
        std::vector<Patient> patients;
        // A snapshot taken before the HotSync starts; every choice below rests on it, even as the
        // desktop changes meanwhile.
        for (const auto& [id, patient] : desktopPatients())
            patients.push_back(patient);
        std::set<int> charged;
        // Patients with any charge now; new charges go only to others, as explained below.
        for (const auto& row : query("SELECT DISTINCT PatientId FROM PatientCharges").rows)
            charged.insert(number(row[0]));
        // Zero to two new patients.
        for (int i = pick(3); i > 0; --i)
            work.push_back([this, why] { clerkAddsPatient(why); });
        // Two to four saves; one patient may be picked twice, each save with its own editor state.
        for (int i = 2 + pick(3); i > 0 && !patients.empty(); --i) {
            const Patient patient = anyOf(patients);
            // Shared so the copied lambda keeps this one state alive until its save runs, in
            // whichever list it lands.
            auto opened = std::make_shared<StoredState>();
            QString error;
            EXPECT_TRUE(opened->Read(StoredPatient(static_cast<qint16>(patient.id)), error)) << error.toStdString();
            // One change a save: the names, the birth date, the insurance, or only a history item.
            Patient saved = patient;
            PatientHistoryChanges history;
            switch (pick(4)) {
            case 0: saved.names = newNames(tokenOf(patient)); break;
            case 1: saved.birth = birthDate(); break;
            case 2: saved.insurance = pick(4); break;
            default: history.push_back({static_cast<qint16>(1 + pick(20)), static_cast<qint16>(pick(3))});
            }
            // Captures by value: saved, history, opened and why stay as chosen until the save
            // runs.
            work.push_back([=, this] {
                QString error;
                const qint16 result =
                    UpdatePatient(static_cast<qint16>(saved.id), QString::fromStdString(saved.names),
                                  QDate::fromString(QString::fromStdString(saved.birth), "yyyy-MM-dd"),
                                  QString::fromStdString(saved.account), static_cast<qint16>(saved.insurance), history,
                                  *opened, error);
                noteResult(why + "clerk saves " + std::to_string(saved.id) + " as " + describe(saved) +
                               (history.empty() ? "" : " with sickness " + std::to_string(history[0].sicknessCode)),
                           result, error);
            });
        }
        // Charges go to patients without one, so that no two share a key (the second); a charge
        // editor is often open on one whom the handheld deleted.
        std::vector<Patient> uncharged;
        // Uncharged patients whose account the syncing handheld deleted in this round's edits.
        std::vector<Patient> deletedThere;
        for (const Patient& patient : patients) {
            if (charged.count(patient.id) != 0)
                continue;
            uncharged.push_back(patient);
            if (syncing.deletedLastRound.count(patient.account) != 0)
                deletedThere.push_back(patient);
        }
        std::set<int> chosen;
        // Two to four picks, half of them from deletedThere when it holds any; chosen drops a
        // repeat, so fewer charges may follow.
        for (int i = 2 + pick(3); i > 0 && !uncharged.empty(); --i) {
            const std::vector<Patient>& from = !deletedThere.empty() && pick(2) == 0 ? deletedThere : uncharged;
            const Patient patient = anyOf(from);
            if (chosen.insert(patient.id).second)
                work.push_back([=, this] { clerkCharges(patient, why); });
        }
        // Zero to two deletions; deletionAsked is set at the choice, whether the save runs while
        // the HotSync runs or after it, and whether it succeeds.
        for (int i = pick(3); i > 0 && !patients.empty(); --i) {
            const Patient patient = anyOf(patients);
            identities[patient.account].deletionAsked = true;
            work.push_back([=, this] {
                QString error;
                const qint16 result = DeletePatient(static_cast<qint16>(patient.id), error);
                noteResult(why + "clerk deletes " + std::to_string(patient.id) + " " + patient.account, result, error);
            });
        }
        // The order is shuffled; then each save goes by a coin toss to whileItRuns, or always to
        // afterwards in serial mode.
        std::shuffle(work.begin(), work.end(), random);
        ClerksWork split;
        for (std::function<void()>& save : work)
            (pick(2) == 0 && !serial ? split.whileItRuns : split.afterwards).push_back(std::move(save));
        return split;
    }

    // The record a deletion takes: now and then one that the other handheld deleted last, or the
    // newest desktop patient (the highest id), else any.
    std::size_t deletionTarget(const hotsync::PalmDatabase& patients, const std::vector<std::size_t>& live,
                               const Handheld& other)
    {
        // Parses the record anew on each call.
        auto idOf = [&](std::size_t i) { return patientOf(patients.records[i].bytes).id; };
        std::vector<std::size_t> candidates;
        // 0 takes live records the other handheld deleted last round, 1 the highest id, 2 and 3
        // any live record.
        const int preference = pick(4);
        for (std::size_t i : live)
            if (preference == 0 && other.deletedLastRound.count(patientOf(patients.records[i].bytes).account) != 0)
                candidates.push_back(i);
        if (preference == 1)
            candidates.push_back(*std::max_element(live.begin(), live.end(),
                                                   [&](std::size_t a, std::size_t b) { return idOf(a) < idOf(b); }));
        // Falls back to every live record; the caller passes live only when it holds one.
        if (candidates.empty())
            candidates = live;
        return candidates[pick(static_cast<int>(candidates.size()))];
    }

    // The doctor's changes, new patients and deletions on the handheld, as its application leaves
    // them: each record marked modified, a deleted one with category 8.
    void editHandheld(Handheld& handheld, const Handheld& other, const std::string& why)
    {
        useHandheld(handheld.folder);
        hotsync::PalmDatabase patients = storedPatients();
        hotsync::PalmDatabase history = storedDatabase(demohandheld::kHistoryDatabase);
        // One above the highest unique id in each database, 1 when it is empty.
        std::uint32_t nextRecordId = 1;
        for (const hotsync::PalmRecord& record : patients.records)
            nextRecordId = std::max(nextRecordId, record.uniqueId + 1);
        std::uint32_t nextHistoryId = 1;
        for (const hotsync::PalmRecord& record : history.records)
            nextHistoryId = std::max(nextHistoryId, record.uniqueId + 1);
        // Cleared here, so it holds only this round's deletions when the other handheld and the
        // clerk read it.
        handheld.deletedLastRound.clear();
        // Fifteen to thirty edits.
        for (int edit = 15 + pick(16); edit > 0; --edit) {
            std::vector<std::size_t> live;
            // Live records are those without the 8 bit of the category.
            for (std::size_t i = 0; i < patients.records.size(); ++i)
                if ((patients.records[i].category & 8) == 0)
                    live.push_back(i);
            // 0 to 2 adds, or an add when no record is live, while ids remain; 3 and 4 delete; 5
            // to 9 change. With no ids left and no live record the edit is skipped.
            const int kind = pick(10);
            if ((kind < 3 || live.empty()) && handheld.nextId <= handheld.lastId) {
                const std::string token = newToken();
                // New patients start with facility, ward and doctor 0.
                const Patient patient{handheld.nextId++, newNames(token), birthDate(), token, pick(4), 0, 0, 0};
                // The handheld picks the id itself, so bornId is known at once.
                identities[token] = {patient.id};
                patients.records.push_back(changedPatient(nextRecordId++, handheldStamp(), patient));
                for (int sickness = 1, items = pick(3); sickness <= items; ++sickness)
                    history.records.push_back({nextHistoryId++, SYNC_REC_DIRTY, 0,
                                               demohandheld::historyBytes(patient.id, sickness, pick(3))});
                note(why + "handheld adds " + std::to_string(patient.id) + " " + token);
                continue;
            }
            if (live.empty())
                continue;
            const bool deletion = kind < 5;
            hotsync::PalmRecord& record = patients.records[deletion ? deletionTarget(patients, live, other)
                                                                    : live[pick(static_cast<int>(live.size()))]];
            Patient patient = patientOf(record.bytes);
            // Deletion and change alike leave the record dirty for the HotSync to take.
            record.flags = SYNC_REC_DIRTY;
            if (deletion) {
                // The whole category becomes 8, replacing the one it had.
                record.category = 8;
                identities[patient.account].deletionAsked = true;
                handheld.deletedLastRound.insert(patient.account);
                note(why + "handheld deletes " + std::to_string(patient.id) + " " + patient.account);
                continue;
            }
            // One group of fields per change; the last case moves facility, ward and doctor
            // together.
            switch (pick(4)) {
            case 0: patient.names = newNames(tokenOf(patient)); break;
            case 1: patient.birth = birthDate(); break;
            case 2: patient.insurance = pick(4); break;
            default:
                patient.facility = 1 + pick(3);
                patient.ward = 1 + pick(9);
                patient.doctor = 1 + pick(5);
            }
            // A new history item; one the patient holds already would be his item twice, which the
            // desktop, keying an item by patient, sickness and type, refuses.
            std::string added;
            if (pick(4) == 0) {
                // Sicknesses 20 to 39 for these handheld items.
                const int sickness = 20 + pick(20);
                const std::string item = demohandheld::historyBytes(patient.id, sickness, pick(3));
                const bool held = std::any_of(history.records.begin(), history.records.end(),
                                              [&](const hotsync::PalmRecord& record) { return record.bytes == item; });
                if (!held) {
                    history.records.push_back({nextHistoryId++, SYNC_REC_DIRTY, 0, item});
                    added = " with " + historyItem(item);
                }
            }
            // Rewritten with a fresh stamp from the handheld's clock.
            record.bytes = demohandheld::patientBytes(handheldStamp(), patient);
            note(why + "handheld changes " + std::to_string(patient.id) + " to " + describe(patient) + added);
        }
        // Both databases are stored only after every edit.
        storeDatabase(patients);
        storeDatabase(history);
    }

    // One HotSync of the handheld with the real program, the clerk working meanwhile on a thread of
    // her own. A run that found the desktop held by the clerk stopped cleanly; it is run again.
    void hotSync(Handheld& handheld, const ClerksWork& clerk = {})
    {
        useHandheld(handheld.folder);
        // The whileItRuns saves go with the first run only; the thread is joined before any retry,
        // and the afterwards saves run only after the last try.
        std::thread clerkAtTheDesk([&clerk] {
            for (const std::function<void()>& save : clerk.whileItRuns)
                save();
        });
        ProgramRun run = runHotSync({"VLVX", handheld.folder});
        clerkAtTheDesk.join();
        // Runs again only when the run failed and its output names one of the two held texts; any
        // other failure goes to the expectation below.
        for (int tries = 1; tries < kHotSyncTries && run.exitCode != 0 && heldByAnother(run.output); ++tries) {
            note("HotSync " + handheld.name + " found the desktop held; again");
            run = runHotSync({"VLVX", handheld.folder});
        }
        EXPECT_EQ(run.exitCode, 0) << "HotSync of " << handheld.name << ":\n" << run.output;
        note("HotSync " + handheld.name + " ended");
        for (const std::function<void()>& save : clerk.afterwards)
            save();
    }

    static bool heldByAnother(const std::string& output)
    {
        // The two texts a HotSync prints when it found the desktop held.
        return output.find("The practice database is locked by another program") != std::string::npos ||
               output.find("the practice database could not be held for its changes") != std::string::npos;
    }

    // Columns as kPatientColumns lists them, plus a ninth, the record id, when recordIds is given.
    // The birth keeps its first ten characters, the date part. A second row of one id fails the
    // expectation and is not kept.
    std::map<int, Patient> patientRows(const std::string& sql, std::multiset<std::string>* recordIds,
                                       const std::string& side)
    {
        std::map<int, Patient> patients;
        for (const auto& row : query(sql).rows) {
            const Patient patient{number(row[0]), cell(row[1]),   cell(row[2]).substr(0, 10),
                                  cell(row[3]),   number(row[4]), number(row[5]),
                                  number(row[6]), number(row[7])};
            EXPECT_TRUE(patients.emplace(patient.id, patient).second)
                << "patient " << patient.id << " twice in " << side;
            if (recordIds != nullptr)
                recordIds->insert(cell(row[8]));
        }
        return patients;
    }

    // No FROM, so callers append a column and their table.
    static constexpr const char* kPatientColumns =
        "SELECT PatientId, [Names], DateOfBirth, AccountNumber, InsuranceCode, "
        "InFacilityCode, InWardCode, InDoctorCode";

    std::map<int, Patient> desktopPatients()
    {
        return patientRows(std::string(kPatientColumns) + " FROM Patient", nullptr, "the desktop");
    }

    std::map<int, Patient> mirrorPatients(const Handheld& handheld, std::multiset<std::string>& recordIds)
    {
        // Only the rows of this handheld's userId, with PDTRecordId as the ninth column.
        return patientRows(std::string(kPatientColumns) +
                               ", PDTRecordId FROM VXPatient WHERE PDTId = " + std::to_string(handheld.userId),
                           &recordIds, "the mirror of " + handheld.name);
    }

    // Deleted or modified records that a HotSync left are told as such.
    std::map<int, Patient> handheldPatients(Handheld& handheld, std::multiset<std::string>& recordIds)
    {
        useHandheld(handheld.folder);
        std::map<int, Patient> patients;
        for (const hotsync::PalmRecord& record : storedPatients().records) {
            Patient patient = patientOf(record.bytes);
            // The suffix makes sameFields fail, so differences shows every record a HotSync left
            // deleted or dirty.
            if ((record.category & 8) != 0 || (record.flags & SYNC_REC_DIRTY) != 0)
                patient.names += " (left marked " + std::string((record.category & 8) != 0 ? "deleted)" : "modified)");
            EXPECT_TRUE(patients.emplace(patient.id, patient).second)
                << "patient " << patient.id << " twice on " << handheld.name;
            // As decimal text, the form cell gives PDTRecordId, so the two multisets compare.
            recordIds.insert(std::to_string(record.uniqueId));
        }
        return patients;
    }

    // Each token under the id it was made with only; each patient with one token; every patient no
    // one asked to delete still there.
    void expectIdentitiesKept(const std::string& side, const std::map<int, Patient>& patients)
    {
        std::string wrong;
        std::map<std::string, std::set<int>> idsOfToken;
        for (const auto& [id, patient] : patients) {
            // The token in the names and the account must agree: a record merged from two patients
            // shows here.
            if (tokenOf(patient) != patient.account)
                wrong += "\n  " + std::to_string(id) + " has the names of one and the account of another " +
                         describe(patient);
            // Both tokens enter idsOfToken, so a record carrying two tokens is checked under each.
            idsOfToken[tokenOf(patient)].insert(id);
            idsOfToken[patient.account].insert(id);
        }
        for (const auto& [token, ids] : idsOfToken) {
            const auto identity = identities.find(token);
            // A token no one made gets bornId 0, so every id it holds is reported.
            const int bornId = identity == identities.end() ? 0 : identity->second.bornId;
            for (int id : ids)
                if (id != bornId)
                    wrong += "\n  " + token + ", made as " + std::to_string(bornId) + ", is " + std::to_string(id) +
                             " " + describe(patients.at(id));
        }
        // Only patients whose id is known and whose deletion no one asked for must still be there.
        for (const auto& [token, identity] : identities)
            if (!identity.deletionAsked && identity.bornId != 0 && idsOfToken.count(token) == 0)
                wrong +=
                    "\n  " + token + ", made as " + std::to_string(identity.bornId) + ", deleted by no one, is gone";
        EXPECT_TRUE(wrong.empty()) << "on " << side << ", patients not under the id they were made with:" << wrong;
    }

    // The desktop's rows the handheld should hold, as they differ.
    static std::string differences(const std::map<int, Patient>& desktop, const std::map<int, Patient>& other)
    {
        std::string text;
        std::set<int> ids;
        // The union of both sides' ids; an id missing on either side, or with differing fields,
        // gives one line.
        for (const auto& [id, patient] : desktop)
            ids.insert(id);
        for (const auto& [id, patient] : other)
            ids.insert(id);
        for (int id : ids) {
            const auto onDesktop = desktop.find(id);
            const auto there = other.find(id);
            if (onDesktop != desktop.end() && there != other.end() && sameFields(onDesktop->second, there->second))
                continue;
            text += "\n  " + std::to_string(id) + ": desktop " +
                    (onDesktop == desktop.end() ? "none" : describe(onDesktop->second)) + ", there " +
                    (there == other.end() ? "none" : describe(there->second));
        }
        return text;
    }

    void expectHandheldAsDesktop(Handheld& handheld)
    {
        std::multiset<std::string> recordIds;
        std::multiset<std::string> mirroredIds;
        const std::map<int, Patient> onHandheld = handheldPatients(handheld, recordIds);
        const std::map<int, Patient> inMirror = mirrorPatients(handheld, mirroredIds);
        const std::map<int, Patient> onDesktop = desktopPatients();
        expectIdentitiesKept("handheld " + handheld.name, onHandheld);
        expectIdentitiesKept("the mirror of " + handheld.name, inMirror);
        std::string differing = differences(onDesktop, onHandheld);
        EXPECT_TRUE(differing.empty()) << "handheld " << handheld.name << " and the desktop differ:" << differing;
        differing = differences(onDesktop, inMirror);
        EXPECT_TRUE(differing.empty()) << "the mirror of " << handheld.name << " and the desktop differ:" << differing;
        // Record ids compared both ways, so a record without a mirror row and a mirror row without
        // a record both fail.
        differing = onlyIn(recordIds, mirroredIds);
        EXPECT_TRUE(differing.empty()) << "records of handheld " << handheld.name
                                       << " its mirror does not name:" << differing;
        differing = onlyIn(mirroredIds, recordIds);
        EXPECT_TRUE(differing.empty()) << "mirror rows of records handheld " << handheld.name
                                       << " does not hold:" << differing;

        std::multiset<std::string> handheldHistory;
        std::string orphans;
        for (const hotsync::PalmRecord& record : storedDatabase(demohandheld::kHistoryDatabase).records) {
            const std::string item = historyItem(record.bytes);
            handheldHistory.insert(item);
            // std::stoi reads the id after "patient " and stops at the next space.
            if (onHandheld.count(std::stoi(item.substr(std::string("patient ").size()))) == 0)
                orphans += "\n  " + item;
        }
        EXPECT_TRUE(orphans.empty()) << "handheld " << handheld.name
                                     << " holds history without its patient:" << orphans;
        std::multiset<std::string> desktopHistory;
        // Built as historyItem builds the handheld's items, so the two compare as text.
        for (const auto& row : query("SELECT PatientId, SicknessCode, SicknessTypeCode FROM PatientHistory").rows)
            desktopHistory.insert("patient " + cell(row[0]) + " sickness " + cell(row[1]) + " type " + cell(row[2]));
        differing = onlyIn(handheldHistory, desktopHistory);
        EXPECT_TRUE(differing.empty()) << "history on handheld " << handheld.name << " only:" << differing;
        differing = onlyIn(desktopHistory, handheldHistory);
        EXPECT_TRUE(differing.empty()) << "history on the desktop missing on handheld " << handheld.name << ":"
                                       << differing;
    }

    void expectNoRowWithoutItsPatient()
    {
        std::string orphans;
        // For each table, rows whose PatientId is not a desktop patient, counted per patient.
        for (const char* table : {"PatientCharges", "PatientHistory", "PatientDoctors"})
            for (const auto& row : query(std::string("SELECT PatientId, COUNT(*) FROM ") + table +
                                         " WHERE PatientId NOT IN (SELECT PatientId FROM Patient) GROUP BY PatientId")
                                       .rows)
                orphans += "\n  " + std::string(table) + ": " + cell(row[1]) + " of patient " + cell(row[0]);
        EXPECT_TRUE(orphans.empty()) << "rows whose patient the desktop does not hold:" << orphans;
    }

    // Every charge the clerk stored is there, under the patient she made it for.
    void expectChargesWithTheirPatients()
    {
        std::map<std::string, std::string> accountOfCharge;
        // The LEFT JOIN keeps a charge whose patient is gone, with an empty account, which reads
        // as "no patient" below.
        for (const auto& row : query("SELECT PatientCharges.PatientId, ChargeDate, ChargeTime, AccountNumber FROM "
                                     "PatientCharges LEFT JOIN Patient ON Patient.PatientId = PatientCharges.PatientId")
                                   .rows)
            accountOfCharge[cell(row[0]) + " " + cell(row[1]) + " " + cell(row[2])] = cell(row[3]);
        std::string wrong;
        for (const ChargeMade& charge : charges) {
            const std::string key = std::to_string(charge.patientId) + " " + charge.date + " " + charge.time;
            const auto found = accountOfCharge.find(key);
            // A charge missing, or billing an account other than the one it was made for, is
            // reported.
            if (found == accountOfCharge.end() || found->second != charge.token)
                wrong += "\n  " + key + " made for " + charge.token +
                         (found == accountOfCharge.end()
                              ? " is gone"
                              : " bills " + (found->second.empty() ? "no patient" : found->second));
        }
        EXPECT_TRUE(wrong.empty()) << "charges the clerk stored that do not bill her patient:" << wrong;
    }

    // Read when the fixture is built, before SetUp seeds random from seed.
    const unsigned seed = fromEnvironment("VANTORA_SOAK_SEED", kDefaultSeed);
    const unsigned rounds = fromEnvironment("VANTORA_SOAK_ROUNDS", kDefaultRounds);
    // Serial mode sends every clerk's save to afterwards, so no save races a HotSync.
    const bool serial = fromEnvironment("VANTORA_SOAK_SERIAL", 0) != 0;
    std::mt19937 random;
    Handheld first;
    Handheld second;
    std::map<std::string, Identity> identities;
    std::vector<ChargeMade> charges;
    int namesGiven = 0;
    std::ostringstream journal;
};

TEST_F(SoakTest, HandheldsAndAClerkNeverPutOnePatientsDataOnAnother)
{
    SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(rounds) + " rounds");
    // Forty patients, then a charge for about one in four of them.
    for (int i = 0; i < kFirstPatients; ++i)
        clerkAddsPatient("before the first HotSyncs: ");
    for (const auto& [id, patient] : desktopPatients())
        if (pick(4) == 0)
            clerkCharges(patient, "before the first HotSyncs: ");
    // A first HotSync of each with no clerk work. Its range then starts one above rancod() and
    // spans 999 ids: with "2000", ids 2001 to 2999.
    for (Handheld* handheld : {&first, &second}) {
        hotSync(*handheld);
        handheld->nextId = std::stoi(rancod()) + 1;
        handheld->lastId = handheld->nextId + 998;
    }

    for (unsigned round = 0; round < rounds; ++round) {
        // Even rounds edit A, odd rounds B; the other handheld is the one whose deletions
        // deletionTarget may aim at.
        Handheld& handheld = round % 2 == 0 ? first : second;
        const std::string why = "round " + std::to_string(round) + ", " + handheld.name + ": ";
        editHandheld(handheld, round % 2 == 0 ? second : first, why);
        // clerksWork runs before hotSync, so her editors are opened and her patients chosen before
        // the run starts.
        hotSync(handheld, clerksWork(why, handheld));
    }

    // One more HotSync of each, with no clerk work, before the checks.
    for (Handheld* handheld : {&first, &second})
        hotSync(*handheld);
    for (Handheld* handheld : {&first, &second})
        expectHandheldAsDesktop(*handheld);
    expectIdentitiesKept("the desktop", desktopPatients());
    expectNoRowWithoutItsPatient();
    expectChargesWithTheirPatients();
    // The journal is printed only on failure, with the seed that repeats the choices.
    if (HasFailure())
        std::cout << "What the soak did (seed " << seed << "):\n" << journal.str();
}

}  // namespace
