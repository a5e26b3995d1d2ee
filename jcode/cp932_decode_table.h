// Code page 932 decoding, generated together with the Unicode to Shift_JIS table.
#pragma once

#include <cstdint>

namespace uni2sj {

// 60 lead bytes (0x81-0x9F, 0xE0-0xFC) x 188 trail bytes (0x40-0xFC without 0x7F);
// 0 where the pair has no character.
extern const uint16_t kCp932DoubleByte[60 * 188];
// Single bytes 0x80-0xFF; 0 for lead bytes and the undefined 0x80.
extern const uint16_t kCp932SingleHigh[128];

}  // namespace uni2sj
