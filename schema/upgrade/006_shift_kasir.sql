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
