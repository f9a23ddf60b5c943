#include <CLI/CLI.hpp>
#include <iostream>

int main(int argc, char** argv) {
  CLI::App app{"Strikeline: a single-player first-person shooter"};
  CLI11_PARSE(app, argc, argv);
  std::cout << "Strikeline\n";
  return 0;
}
