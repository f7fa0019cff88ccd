#pragma once
// Conversion of handheld record fields to the values desktop statements are given, and from the
// text in which the desktop answers.
#include "HandheldLayout.h"
#include "SqlValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class ConversionMode {
    RecordToLiteral = 0,  // the field's value as its desktop SQL literal into text
    Default = 1,          // the type's default into the field
    TextToRecord = 2      // desktop text into the field
};

enum HandheldFieldType : std::uint16_t {
    kFieldText = 0,
    kFieldWord = 3,
    kFieldDoubleWord = 4,
    kFieldFloat = 5,
    kFieldDouble = 6,
    kFieldDate = 7,
    kFieldTime = 8,
    kFieldMoney = 9,
    kFieldDateTime = 10
};

// Types 1, 2 and those above 10 are carried as they are in every direction.
bool IsConvertedType(std::uint16_t type);
// Bytes a field of a converted type takes in a stored record; 0 for the others.
std::size_t StoredFieldSize(const HandheldFieldDescriptor& descriptor);

// Converts one field of a stored record. Types other than those above are left as they are.
// False, with nothing touched, when the field does not lie inside the record.
bool ConvertField(ConversionMode mode, std::vector<std::uint8_t>& record, std::string& text,
                  const HandheldFieldDescriptor& descriptor);

// The field of a stored record as the value a desktop statement is given: a whole number, a
// double (rounded to the six decimals its literal has always had), money, a date, a time, a date
// and time, or the text up to its first zero byte. The empty text for a field of a type left as it
// is, or one that does not lie inside the record.
SqlValue StoredFieldValue(const HandheldFieldDescriptor& descriptor, const std::vector<std::uint8_t>& record);

// Whether two desktop texts become the same field, as the handheld stores them: cut to the
// field's width, numbers and dates as the field holds them.
bool SameWhenStored(const HandheldFieldDescriptor& descriptor, const std::string& first, const std::string& second);
// Whether the record's field holds the desktop text, as the handheld stores it.
bool FieldHolds(const HandheldFieldDescriptor& descriptor, const std::vector<std::uint8_t>& record,
                const std::string& text);

// The largest value of the desktop's 16-bit columns; a 16-bit field reads unsigned, up to 65535.
inline constexpr int kLargestDesktopWord = 32767;
// The value of a 16-bit field, read unsigned; nothing for another type or a field outside the record.
std::optional<std::uint16_t> WordValue(const HandheldFieldDescriptor& descriptor,
                                       const std::vector<std::uint8_t>& record);

// Whether the parts make a calendar date whose year has four digits and a time of day: a value the
// desktop can store.
bool IsDesktopDateTime(int year, int month, int day, int hour, int minute, int second);
// Whether a date or date-time field holds no date: every part 0, as an empty desktop value reaches
// the handheld.
bool HoldsNoDate(const HandheldFieldDescriptor& descriptor, const std::vector<std::uint8_t>& record);
// The value of a date, time or date-time field, as "YYYY-MM-DD", "HH:MM:SS" or both, when it is no
// date or time the desktop can store (no date at all is one it can); empty otherwise and for the
// other types.
std::string ImpossibleDateOrTime(const HandheldFieldDescriptor& descriptor, const std::vector<std::uint8_t>& record);

// A new stored record of the layout's size with every field at its default.
void SetRecordDefaults(const HandheldLayout& layout, std::vector<std::uint8_t>& record);
