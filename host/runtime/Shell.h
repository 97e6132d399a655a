// The host's Shell: starts a program and returns its task id.
//
//   Shell(PathName, WindowStyle)
//
// PathName names the program as a whole: it is never split into a program
// and arguments, so no part of it can make another program run than the one
// it names (a path with spaces is one path). The program starts through the
// desktop's shell service (platform/Shell.h) with the window style given:
// 0 hidden, 1 normal with the focus, 2 minimised with the focus (the
// default), 3 maximised, 4 normal without the focus, 6 minimised without it.
//
// Errors: 5 for another window style, an empty name or one the service
// refuses; 53 (File not found) when there is no such program; 70 (Permission
// denied) when it may not be run.
#pragma once

#include <cstdint>
#include <string>

namespace vitrelle::host {

inline constexpr std::int16_t vbHide = 0;
inline constexpr std::int16_t vbNormalFocus = 1;
inline constexpr std::int16_t vbMinimizedFocus = 2;
inline constexpr std::int16_t vbMaximizedFocus = 3;
inline constexpr std::int16_t vbNormalNoFocus = 4;
inline constexpr std::int16_t vbMinimizedNoFocus = 6;

double Shell(const std::string& path_name, std::int16_t window_style = vbMinimizedFocus);

}  // namespace vitrelle::host
