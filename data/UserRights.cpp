#include "data/UserRights.h"

#include "data/OvDBModule.h"

#include <QStringList>

TUser CurrentUser;

bool CekHakAkses(int idMenu, THakSet hak) {
  if (hak == 0 || idMenu < 1 || idMenu > MenuCount) return false;
  const THakSet held = CurrentUser.Hak[idMenu];
  return (held & Hak(NHakAction::haStatus)) && (held & hak) == hak;
}

void IsiHakAkses(int idLevel) {
  static const QStringList columns = {"status", "tambah", "ubah", "hapus", "cetak"};
  QStringList rows;
  if (idLevel == 1) {
    for (int n = 1; n <= MenuCount; ++n) rows << QString("(1,%1, 1, 1, 1, 1, 1)").arg(n);
    QStringList updates;
    for (const QString &c : columns) updates << c + "=values(" + c + ")";
    ExecSQL(" insert into user_hakakses (idlevel, idmenu, " + columns.join(", ") + ") values " + rows.join(",") +
            " on duplicate key update " + updates.join(","));
  } else {
    for (int n = 1; n <= MenuCount; ++n) rows << QString("(%1,%2)").arg(idLevel).arg(n);
    ExecSQL("insert ignore into user_hakakses (idlevel, idmenu) values " + rows.join(","));
  }
}
