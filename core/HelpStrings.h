// The help strings published with the controls' members.
#pragma once

namespace vitrelle::core::help {

// The constants are inline, so several source files can include this header and share one
// definition of each. They point to string literals, which last for the whole run, so a pointer
// may be kept without copying the text.
inline constexpr const char* kEnabled =
    "Returns/sets a value that determines whether an object can respond to user-generated events.";
inline constexpr const char* kCaption =
    "Returns/sets the text displayed in an object's title bar or below an object's icon.";
// This name, kAppearance and kSliderShape also exist in core/Enumerations.cpp as member arrays;
// the nested help namespace keeps the two sets apart, so qualify the name where both are visible.
inline constexpr const char* kBackStyle =
    "Indicates whether an object's background is transparent or opaque.";
inline constexpr const char* kAppearance =
    "Returns/sets whether or not an object is painted with 3D effects.";
// The text names two controls, so it does not suit an alignment property elsewhere;
// kCaptionAlignment has its own wording for text at the top.
inline constexpr const char* kAlignment =
    "Returns/sets the alignment of a CleraCheck or CleraRadio object.";
inline constexpr const char* kBackColor =
    "Returns/sets the background color used to display text and graphics in an object.";
inline constexpr const char* kForeColor =
    "Returns/sets the foreground color used to display text and graphics in an object.";
inline constexpr const char* kFont = "Returns/sets a Font object.";
inline constexpr const char* kMouseIcon = "Sets a custom mouse icon.";
inline constexpr const char* kMousePointer =
    "Returns/sets the type of mouse pointer displayed when over part of an object.";
inline constexpr const char* kDisplayAboutBox =
    "Displays general information about Vitrelle and Quellmark.";
inline constexpr const char* kCaptionAlignment = "Returns/sets the alignment of text at the top.";
inline constexpr const char* kBorderStyle = "Returns/sets the border style for an object.";
inline constexpr const char* kSliderValue = "Returns/sets the value of an object.";
inline constexpr const char* kMax = "Returns/sets the maximum value of a control.";
inline constexpr const char* kMin = "Returns/sets the minimum value of a control.";
// Names the arrow keys, while kLargeChange names the page keys; if the keys a control answers to
// change, both texts need checking.
inline constexpr const char* kSmallChange =
    "Returns/sets the increment value when the left or right arrow key is pressed.";
inline constexpr const char* kLargeChange =
    "Returns/sets the increment value when the PageDown or PageUp key is pressed.";
inline constexpr const char* kSliderShape = "Returns/sets the shape used for the slider bar.";
inline constexpr const char* kSliderColor = "Returns/sets the color used for the slider bar.";

}  // namespace vitrelle::core::help
