#pragma once
// Small text and number conversions shared by the data readers, the XML files,
// the text entity and the colour texts of animations.
#include <string>
#include <vector>

// Decimal, as a standard stream writes it (classic locale).
std::string IntToString(int n);

// "0x" and exactly eight upper-case hexadecimal digits.
std::string ToHexString(unsigned n);

// Lenient hexadecimal reading: every byte counts as one digit ("x" and other
// letters read as 15, a byte below '0' sets all higher bits); only the last
// eight digits survive.
int HexToInt(const std::string& text);

// 1 plus the number of line feeds.
int CountLines(const std::string& text);

// Cuts text at every character of separators; empty pieces are kept.
std::vector<std::string> ExplodeString(const std::string& separators, const std::string& text);

// A float, or with a trailing "d" (the first "d" being the last character) an
// angle in degrees converted to radians. No number gives 0.
float ParseFloatWithDegrees(const std::string& text);
