/*
 * NewLine finds the blank line by its empty kodebarang and returns its key, and TFailingInserts
 * refuses every insert into one table through a trigger that lives exactly as long as the object.
 */
#include "tests/support/DocumentTestSupport.h"

#include "documents/LineTable.h"
#include "data/OvDBModule.h"

QVariant NewLine(TLineTable &lines) {
  lines.EnsureBlankLine();
  return GetSQLValue("select " + lines.KeyColumn() + " from " + lines.Name() + " where kodebarang=''");
}

TFailingInserts::TFailingInserts(const QString &table) : m_name("fail_" + table) {
  // SQLSTATE 45000 raises a user-defined error, so the insert, and any save running it, fails.
  ExecSQL("create trigger " + m_name + " before insert on " + table +
          " for each row signal sqlstate '45000' set message_text='failed on purpose'");
}

TFailingInserts::~TFailingInserts() { ExecSQL("drop trigger if exists " + m_name); }
