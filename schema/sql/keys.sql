/* Secondary indexes for the program's own lookups: re-saving and un-posting a document find its
   stock-card rows by document number, scanners look items up by barcode, document lists select
   by date, returns are found from the invoice they return, and un-posting a purchase finds the
   item's other purchases. Safe to run again on an existing database. */
CREATE INDEX IF NOT EXISTS `ix_kodetransaksi` ON `kartu_stok` (`kodetransaksi`);
CREATE INDEX IF NOT EXISTS `ix_barcode` ON `barang` (`Barcode`);
CREATE INDEX IF NOT EXISTS `ix_tanggal` ON `jual` (`tanggal`);
CREATE INDEX IF NOT EXISTS `ix_tanggal` ON `beli` (`tanggal`);
CREATE INDEX IF NOT EXISTS `ix_tanggal` ON `returjual` (`tanggal`);
CREATE INDEX IF NOT EXISTS `ix_tanggal` ON `returbeli` (`tanggal`);
CREATE INDEX IF NOT EXISTS `ix_tanggal` ON `mutasistok` (`tanggal`);
CREATE INDEX IF NOT EXISTS `ix_tanggal` ON `stoktaking` (`tanggal`);
CREATE INDEX IF NOT EXISTS `ix_nonota` ON `returjual` (`nonota`);
CREATE INDEX IF NOT EXISTS `ix_nofaktur` ON `returbeli` (`nofaktur`);
CREATE INDEX IF NOT EXISTS `ix_kodebarang` ON `belidetail` (`kodebarang`);
/* The stock of an item in a warehouse on a past day is its kept balance less its rows after that
   day; this index finds those rows without reading the item's whole card. */
CREATE INDEX IF NOT EXISTS `ix_barang_tanggal` ON `kartu_stok` (`kodebarang`, `idgudang`, `tanggal`);
/* The reference a till gives each sale, written in the sale's own transaction: when the answer to a
   save is lost the till looks it up to learn whether the sale was stored. A reference without a
   number was spent by a save that did not go through; no later save can use it. */
CREATE TABLE IF NOT EXISTS `jual_ref` (
  `ref` char(32) NOT NULL,
  `nonota` varchar(20) DEFAULT NULL,
  `dibuat` timestamp NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (`ref`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
/* How a till sale was paid: one row per method used, in the order the cashier entered them, written
   in the sale's own transaction. jumlah is what the customer handed over by that method; the change
   is the cash beyond what the other methods leave of the sale's total. The rows go with their sale. */
CREATE TABLE IF NOT EXISTS `jual_bayar` (
  `nonota` varchar(20) NOT NULL,
  `nourut` int(11) NOT NULL,
  `metode` varchar(20) NOT NULL,
  `jumlah` decimal(19,4) NOT NULL DEFAULT '0.0000',
  `referensi` varchar(50) NOT NULL DEFAULT '',
  PRIMARY KEY (`nonota`, `nourut`),
  CONSTRAINT `jual_bayar_fk` FOREIGN KEY (`nonota`) REFERENCES `jual` (`nonota`) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
/* An item's sale lines are found by kodebarang_2 (kodebarang, idsatuan), which serves the item's
   foreign key too; an index on kodebarang alone only made every saved line write one more page. */
DROP INDEX IF EXISTS `kodebarang` ON `jualdetail`;
/* Every table has a primary key, which a cluster of servers needs to apply a change to the same
   row everywhere: the lines of returns get a row number of their own, hidden from SELECT * and from
   inserts without a column list. */
ALTER TABLE `returjual_detail` ADD COLUMN IF NOT EXISTS `idbaris` bigint NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY;
ALTER TABLE `returbeli_detail` ADD COLUMN IF NOT EXISTS `idbaris` bigint NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY;
/* The claim of a workstation upgrading the database (procedures, triggers), so that two do not do
   it at once. */
CREATE TABLE IF NOT EXISTS `pembaruan` (
  `nama` varchar(64) NOT NULL,
  `oleh` varchar(64) DEFAULT NULL,
  `mulai` datetime DEFAULT NULL,
  PRIMARY KEY (`nama`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
/* Cashier shifts. A shift is opened on one workstation (komputer) with the float counted into its
   drawer and closed by counting the drawer again. terbuka holds the workstation while the shift is
   open and is emptied when it closes, so that a workstation has at most one open shift.
   kas_seharusnya and kas_hitung are kept as they were at closing; kas_hitung is NULL for a shift
   closed without a count (left open by a crash and closed at the next start of that till). */
CREATE TABLE IF NOT EXISTS `shift_kasir` (
  `idshift` int(11) NOT NULL AUTO_INCREMENT,
  `komputer` varchar(64) NOT NULL,
  `terbuka` varchar(64) DEFAULT NULL,
  `iduser` int(11) NOT NULL,
  `dibuka` datetime NOT NULL,
  `kas_awal` decimal(19,4) NOT NULL DEFAULT '0.0000',
  `ditutup` datetime DEFAULT NULL,
  `ditutup_oleh` int(11) DEFAULT NULL,
  `kas_seharusnya` decimal(19,4) DEFAULT NULL,
  `kas_hitung` decimal(19,4) DEFAULT NULL,
  `catatan` varchar(100) NOT NULL DEFAULT '',
  PRIMARY KEY (`idshift`),
  UNIQUE KEY `ux_terbuka` (`terbuka`),
  KEY `ix_dibuka` (`dibuka`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
/* Cash put into (Masuk) or taken out of (Keluar) a shift's drawer with the reason, and the openings
   of the drawer without a sale (Buka Laci, no amount). */
CREATE TABLE IF NOT EXISTS `shift_kas` (
  `idkas` int(11) NOT NULL AUTO_INCREMENT,
  `idshift` int(11) NOT NULL,
  `waktu` datetime NOT NULL,
  `jenis` varchar(20) NOT NULL,
  `jumlah` decimal(19,4) NOT NULL DEFAULT '0.0000',
  `alasan` varchar(100) NOT NULL DEFAULT '',
  `iduser` int(11) NOT NULL,
  PRIMARY KEY (`idkas`),
  KEY `ix_idshift` (`idshift`),
  CONSTRAINT `shift_kas_fk` FOREIGN KEY (`idshift`) REFERENCES `shift_kasir` (`idshift`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
/* The shift a till sale was rung up in, written in the sale's own transaction; goes with its sale. */
CREATE TABLE IF NOT EXISTS `shift_jual` (
  `nonota` varchar(20) NOT NULL,
  `idshift` int(11) NOT NULL,
  PRIMARY KEY (`nonota`),
  KEY `ix_idshift` (`idshift`),
  CONSTRAINT `shift_jual_fk` FOREIGN KEY (`nonota`) REFERENCES `jual` (`nonota`) ON DELETE CASCADE,
  CONSTRAINT `shift_jual_shift_fk` FOREIGN KEY (`idshift`) REFERENCES `shift_kasir` (`idshift`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
/* The shift open on the workstation where a sales return was saved: its refund came out of that
   shift's drawer. Written in the return's own transaction; goes with its return. */
CREATE TABLE IF NOT EXISTS `shift_retur` (
  `noreturjual` varchar(20) NOT NULL,
  `idshift` int(11) NOT NULL,
  PRIMARY KEY (`noreturjual`),
  KEY `ix_idshift` (`idshift`),
  CONSTRAINT `shift_retur_fk` FOREIGN KEY (`noreturjual`) REFERENCES `returjual` (`noreturjual`) ON DELETE CASCADE,
  CONSTRAINT `shift_retur_shift_fk` FOREIGN KEY (`idshift`) REFERENCES `shift_kasir` (`idshift`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
/* The rights added after the first nineteen menus (20 opening the cash drawer, 21 the list of
   shifts) go to the Administrator level of an existing database. */
INSERT IGNORE INTO `user_hakakses` (`idlevel`, `idmenu`, `status`, `tambah`, `ubah`, `hapus`, `cetak`)
  SELECT `idlevel`, `m`.`idmenu`, 1, 1, 1, 1, 1 FROM `user_level` JOIN (SELECT 20 AS `idmenu` UNION ALL SELECT 21) `m`
  WHERE `idlevel` = 1;
/* The time of a stock count. A count is taken at a moment of its day: `jam` is that time (its date
   stays in `tanggal`), and each line keeps in `qtyada` the stock it was counted against, so that an
   opened count shows what was typed. A count stored before these columns has neither: it counts
   at the end of its day and its lines' stock is read again from the card. Both are hidden from
   SELECT * and from inserts without a column list, which other workstations may still send. */
ALTER TABLE `stoktaking` ADD COLUMN IF NOT EXISTS `jam` time DEFAULT NULL INVISIBLE;
ALTER TABLE `stoktaking_detail` ADD COLUMN IF NOT EXISTS `qtyada` decimal(19,4) DEFAULT NULL INVISIBLE;
