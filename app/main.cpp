/*
 * Hands the arguments and standard streams to Run, whose result becomes the exit status.
 */
#include <iostream>

#include "app/Cli.h"

int main(int argc, char** argv) { return vitrelle::app::Run(argc, argv, std::cout, std::cerr); }
