#include "tests/support/SchemaFixture.h"

#include "data/OvDBModule.h"
#include "schema/SchemaScripts.h"
#include "tests/support/TestSupport.h"

void CreateTestDatabase(TOvDB *db) {
  if (!db) db = OvDB;
  const TTestServer s = TestServer();
  db->ConnectTo(s.host, s.port, s.user, s.password, "");
  db->Execute("DROP DATABASE IF EXISTS `" + s.database + "`");
  CreateDatabase(db, s.database);
  ConnectToTestDatabase(db);
}

void ConnectToTestDatabase(TOvDB *db) {
  const TTestServer s = TestServer();
  db->ConnectTo(s.host, s.port, s.user, s.password, s.database);
}
