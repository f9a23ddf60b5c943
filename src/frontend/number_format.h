#pragma once
// The number texts of every menu screen, written the same way on every device: '.' as the
// decimal separator whatever the locale.
#include <cstdint>
#include <string>

namespace frontend {

// Plain decimal: "200", "-3".
std::string FormatInt(std::int32_t value);
// Fixed point with two decimals: 37.5 -> "37.50".
std::string FormatTwoDecimals(float value);
// Truncated toward zero, then decimal: 66.9 -> "66"; NaN reads 0 and values past the int range
// are held at its ends, so no stored float can make the conversion undefined.
std::string FormatTruncated(float value);
// General form with up to 7 significant digits: 12.5 -> "12.5", 0 -> "0".
std::string FormatGeneral(float value);
// "{0:D2}:{1:D2}:{2:D2}" over the hours (0-23), minutes and seconds of a duration in seconds;
// whole days are not shown: 90061 -> "01:01:01".
std::string FormatPlayTime(std::int32_t seconds);

}  // namespace frontend
