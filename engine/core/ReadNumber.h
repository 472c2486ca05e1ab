#pragma once
// std::from_chars for a double, where the C++ library has it. The web build's (libc++ 13) has
// only the integer ones; there strtod reads the same texts: digits with an optional sign,
// fraction and exponent (no spaces, no hexadecimal), out of range said as from_chars says it.
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

namespace engine {

inline std::from_chars_result ReadDouble(const char* begin, const char* end, double& v) {
#ifdef __EMSCRIPTEN__
    const std::string text(begin, end);
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) ||
        text.find_first_of("xX") != std::string::npos)
        return {begin, std::errc::invalid_argument};
    errno = 0;
    char* stop = nullptr;
    const double r = std::strtod(text.c_str(), &stop);
    if (stop == text.c_str()) return {begin, std::errc::invalid_argument};
    const char* ptr = begin + (stop - text.c_str());
    if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
    v = r;
    return {ptr, std::errc()};
#else
    return std::from_chars(begin, end, v);
#endif
}

}  // namespace engine
