#pragma once
// Fills a database of the program with a generated shop: creates it first when asked, refuses a
// database that already holds items or documents, loads every table in bulk with the secondary
// indexes dropped, builds the indexes once, and moves the numbering past the generated documents.

#include "bench/BulkLoader.h"
#include "bench/ShopModel.h"

#include <QString>
#include <QStringList>
#include <functional>

class TOvDB;

struct TGenerateOptions {
  TShopSize size;
  TConnectionSettings connection;
  bool create = false;   // create the database first (it must not exist)
  bool replace = false;  // drop the database first when it exists, then create it
  int jobs = 2;          // loading connections
};

// Receives each line of progress and outcome.
using TGeneratorOutput = std::function<void(const QString &line)>;

// Runs the whole generation on db (connected here to the options' server) and returns the shop
// that was loaded. Failures raise EDatabaseError or EOvError.
TShop GenerateShop(TOvDB *db, const TGenerateOptions &options, const TGeneratorOutput &out);

// The command line of velmora-generate: parses, generates, prints; returns the exit status
// (0 done, 1 failed, 2 wrong arguments).
int RunGenerator(const QStringList &arguments);
