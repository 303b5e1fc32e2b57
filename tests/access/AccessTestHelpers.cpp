/*
 * Helpers that tests use to drive data windows and read the database: open and activate a list,
 * type into an edit with simulated keys, and read single values by SQL.
 */
#include "tests/access/AccessTestHelpers.h"

#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "framework/DataForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

TfrmData *OpenShownList(TfrmData *w) {
  RefreshData(w->qryDaftar, 2);
  w->show();
  QApplication::setActiveWindow(w);
  (void)QTest::qWaitForWindowActive(w);
  return w;
}

void Type(QLineEdit *edit, const QString &text) {
  edit->setFocus();
  edit->selectAll();
  // Delete on the selected text empties the edit; typing nothing would leave the old text in
  // place.
  if (text.isEmpty()) QTest::keyClick(edit, Qt::Key_Delete);
  else QTest::keyClicks(edit, text);
}

qlonglong Count(const QString &sql) { return GetSQLValue(sql, NFieldKind::fkInteger).toLongLong(); }

QString StoredPassword(const QString &uname) {
  return GetSQLValue("select pwd from `user` where uname=" + QuoteText(uname)).toString();
}
