// The program's ten texts, as code page 866 bytes. Latin and Cyrillic letters that look
// alike are told apart by their bytes: the prompt has Cyrillic А (128), Latin B (66) and
// Cyrillic С (145); the root labels have Cyrillic Х (149), and "X2=" a Latin X (88).
#pragma once

#include <string_view>

namespace texts {

// Prompt for the coefficients: "Введите коэффициенты А,B и С" (28 bytes)
inline constexpr std::string_view Prompt{
    "\x82\xA2\xA5\xA4\xA8\xE2\xA5 \xAA\xAE\xED\xE4\xE4\xA8\xE6\xA8\xA5\xAD\xE2\xEB \x80,B \xA8 "
    "\x91",
    28};

// Verdict: infinitely many solutions: "Уравнение имеет бесконечное множество решений" (45 bytes)
inline constexpr std::string_view InfiniteSolutionsText{
    "\x93\xE0\xA0\xA2\xAD\xA5\xAD\xA8\xA5 \xA8\xAC\xA5\xA5\xE2 "
    "\xA1\xA5\xE1\xAA\xAE\xAD\xA5\xE7\xAD\xAE\xA5 \xAC\xAD\xAE\xA6\xA5\xE1\xE2\xA2\xAE "
    "\xE0\xA5\xE8\xA5\xAD\xA8\xA9",
    45};

// Verdict: no solution: "Уравнение задано некорректно" (28 bytes)
inline constexpr std::string_view NoSolutionText{
    "\x93\xE0\xA0\xA2\xAD\xA5\xAD\xA8\xA5 \xA7\xA0\xA4\xA0\xAD\xAE "
    "\xAD\xA5\xAA\xAE\xE0\xE0\xA5\xAA\xE2\xAD\xAE",
    28};

// Verdict: one root, before the root: "Уравнение имеет один корень  Х=" (31 bytes)
inline constexpr std::string_view LinearRootLabel{
    "\x93\xE0\xA0\xA2\xAD\xA5\xAD\xA8\xA5 \xA8\xAC\xA5\xA5\xE2 \xAE\xA4\xA8\xAD "
    "\xAA\xAE\xE0\xA5\xAD\xEC  \x95=",
    31};

// Verdict: complex roots: "Уравнение имеет комплексные корни" (33 bytes)
inline constexpr std::string_view ComplexRootsText{
    "\x93\xE0\xA0\xA2\xAD\xA5\xAD\xA8\xA5 \xA8\xAC\xA5\xA5\xE2 "
    "\xAA\xAE\xAC\xAF\xAB\xA5\xAA\xE1\xAD\xEB\xA5 \xAA\xAE\xE0\xAD\xA8",
    33};

// Verdict: double root, before the root: "Уравнение имеет два одинаковых корня Х1=X2=" (43 bytes)
inline constexpr std::string_view DoubleRootLabel{
    "\x93\xE0\xA0\xA2\xAD\xA5\xAD\xA8\xA5 \xA8\xAC\xA5\xA5\xE2 \xA4\xA2\xA0 "
    "\xAE\xA4\xA8\xAD\xA0\xAA\xAE\xA2\xEB\xE5 \xAA\xAE\xE0\xAD\xEF \x95"
    "1=X2=",
    43};

// Heading of the two-root verdict: "Корни уравнения:" (16 bytes)
inline constexpr std::string_view TwoRootsHeading{
    "\x8A\xAE\xE0\xAD\xA8 \xE3\xE0\xA0\xA2\xAD\xA5\xAD\xA8\xEF:", 16};

// Label of the first root: "x1=" (3 bytes)
inline constexpr std::string_view FirstRootLabel{"x1=", 3};

// Label of the second root: "x2=" (3 bytes)
inline constexpr std::string_view SecondRootLabel{"x2=", 3};

// Closing prompt: "Нажмите ENTER" (13 bytes)
inline constexpr std::string_view ClosingPrompt{"\x8D\xA0\xA6\xAC\xA8\xE2\xA5 ENTER", 13};

}  // namespace texts
