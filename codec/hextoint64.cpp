/*
 * Strips one trailing H, then shifts each table-looked-up digit into an unsigned value: "abH"
 * gives 0xA, then 0xAB, 171; any non-digit returns 0 at once.
 */
#include "codec/codec_tables.h"
#include "codec/urlcodec.h"

std::int64_t HexToInt64(std::string_view text) {
  if (!text.empty() && (text.back() == 'H' || text.back() == 'h')) {
    text.remove_suffix(1);
  }
  // Unsigned, so overflow wraps instead of being undefined.
  std::uint64_t value = 0;
  for (char c : text) {
    const std::uint8_t digit = codec_tables::kHexValue[codec_tables::Byte(c)];
    if (digit == codec_tables::kNotHex) {
      return 0;
    }
    value = (value << 4) | digit;
  }
  return static_cast<std::int64_t>(value);
}
