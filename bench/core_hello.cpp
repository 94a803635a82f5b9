// SPDX-License-Identifier: Apache-2.0
// The yardstick for routelark-gen: the least a QtCore program does to answer
// on its terminal.
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  std::fputs("hello\n", stdout);
  return 0;
}
