// Prints the demo form's background picture (DemoBackground.h) as base64 PNG
// data, ready to go into a form file's { "Picture": { "Format": "png",
// "Data": ... } }.
//
//   make_background [WIDTH HEIGHT] > background.b64     (400 x 416 by default,
//                                                        the demo form's client area)
#include <cstdlib>
#include <iostream>

#include "examples/DemoBackground.h"
#include "host/files/Base64.h"
#include "platform/Png.h"

int main(int argc, char** argv) {
  const int width = argc == 3 ? std::atoi(argv[1]) : vitrelle::examples::kDemoWidth;
  const int height = argc == 3 ? std::atoi(argv[2]) : vitrelle::examples::kDemoHeight;
  if (width <= 0 || height <= 0) {
    std::cerr << "make_background: expected WIDTH HEIGHT, both positive\n";
    return 2;
  }
  const vitrelle::platform::Image image = vitrelle::examples::DemoBackground(width, height);
  std::cout << vitrelle::host::Base64Encode(vitrelle::platform::EncodePng(image)) << '\n';
  return 0;
}
