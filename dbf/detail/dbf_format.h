// On-disk constants of dBase tables (levels III, IV, 5 and 7, and the FoxPro variants).
// Offsets count from the start of the file or of one field descriptor.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tables::dbf {

// Version byte (byte 0).
inline constexpr std::uint8_t kVersionDbase = 0x03;       // III, IV and 5 without memo; what we write at level 4
inline constexpr std::uint8_t kVersionLevel7 = 0x04;      // level 7 without memo
inline constexpr std::uint8_t kVersionLevelMask = 0x07;   // bits 0-2: 3 = III/IV/5, 4 = level 7
inline constexpr std::uint8_t kVersionFoxBase = 0x02;
inline constexpr std::uint8_t kVersionVisualFoxMin = 0x30;  // 0x30, 0x31, 0x32
inline constexpr std::uint8_t kVersionVisualFoxMax = 0x32;
inline constexpr std::uint8_t kVersionFoxPro2Memo = 0xF5;
inline constexpr std::uint8_t kVersionFoxBaseMemo = 0xFB;

// Header, common part.
inline constexpr std::size_t kHeaderPrefix = 32;  // levels III to 5 and FoxPro
inline constexpr std::size_t kHeaderPrefixLevel7 = 68;
inline constexpr std::size_t kOffsetUpdateDate = 1;  // YY MM DD, YY = year - 1900
inline constexpr std::size_t kOffsetRecordCount = 4;
inline constexpr std::size_t kOffsetHeaderLength = 8;
inline constexpr std::size_t kOffsetRecordLength = 10;
inline constexpr std::size_t kOffsetProductionIndex = 28;  // 1 when T.MDX holds the production index
inline constexpr std::size_t kOffsetLanguageDriver = 29;
inline constexpr std::size_t kOffsetDriverNameLevel7 = 32;  // 32 bytes, NUL padded
inline constexpr std::size_t kDriverNameLengthLevel7 = 32;
inline constexpr std::size_t kVisualFoxBacklink = 263;  // after the terminator, counted in the header length

// Field descriptors.
inline constexpr std::size_t kDescriptorSize = 32;
inline constexpr std::size_t kDescriptorSizeLevel7 = 48;
inline constexpr std::size_t kNameLength = 11;  // 10 characters and a NUL
inline constexpr std::size_t kNameLengthLevel7 = 32;
inline constexpr std::size_t kMaxNameCharacters = 10;
inline constexpr std::size_t kMaxNameCharactersLevel7 = 31;
inline constexpr std::size_t kOffsetType = 11;
inline constexpr std::size_t kOffsetWidth = 16;
inline constexpr std::size_t kOffsetDecimals = 17;
inline constexpr std::size_t kOffsetIndexFlag = 31;
inline constexpr std::size_t kOffsetTypeLevel7 = 32;
inline constexpr std::size_t kOffsetWidthLevel7 = 33;
inline constexpr std::size_t kOffsetDecimalsLevel7 = 34;
inline constexpr std::size_t kOffsetIndexFlagLevel7 = 37;

// Markers.
inline constexpr char kHeaderTerminator = 0x0D;
inline constexpr char kEndOfFile = 0x1A;
inline constexpr char kLiveRecord = ' ';
inline constexpr char kDeletedRecord = '*';

// Widths the BDE gave the working tables' types at level 4.
inline constexpr int kIntegerWidth = 11;
inline constexpr int kFloatWidth = 20;
inline constexpr int kFloatDecimals = 4;
inline constexpr int kMaxCharacterWidth = 254;
inline constexpr int kMaxNumericWidth = 20;
inline constexpr std::size_t kMaxRecordLength = 65535;

// Language driver ids (byte 29) and the level 7 driver name.
inline constexpr std::uint8_t kDriverWindowsUs = 0x57;  // DBWINUS0, code page 1252
inline constexpr const char* kDriverNameWindowsUs = "DBWINUS0";

}  // namespace tables::dbf
