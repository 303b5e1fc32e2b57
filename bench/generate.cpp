// velmora-generate: fills a database with a generated shop for benchmarks and demonstrations.
#include "bench/ShopGenerator.h"

#include <QCoreApplication>

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  return RunGenerator(app.arguments());
}
