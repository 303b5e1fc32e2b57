/* The till's sales rung up while the server could not be reached, as each reached the server: the
   workstation, when the sale was made and when it was sent, and the items whose stock in the
   warehouse went below nothing by it (the goods had left the shop; the back office looks at them in
   the list of offline sales). When a save begun before the connection died had stored the sale
   already, it stays stored once, under `tersimpan_sebagai`, and the number printed offline is
   recorded as unused. */
/* A till draws a block of numbers under a token it wrote down before asking: when the answer to the
   drawing is lost, the till asks for its token again and takes the block that was drawn, instead of
   drawing another and leaving the first unexplained. */
ALTER TABLE `nomor_blok` ADD COLUMN IF NOT EXISTS `token` varchar(40) DEFAULT NULL;
CREATE UNIQUE INDEX IF NOT EXISTS `ix_token` ON `nomor_blok` (`token`);
/* Their list's right (menu 29, Laporan Penjualan Offline) goes to the Administrator level of an
   existing database. */
INSERT IGNORE INTO `user_hakakses` (`idlevel`, `idmenu`, `status`, `tambah`, `ubah`, `hapus`, `cetak`)
  SELECT `idlevel`, 29, 1, 1, 1, 1, 1 FROM `user_level` WHERE `idlevel` = 1;
CREATE TABLE IF NOT EXISTS `jual_offline` (
  `nonota` varchar(20) NOT NULL,
  `komputer` varchar(64) NOT NULL,
  `waktu_jual` datetime NOT NULL,
  `waktu_kirim` datetime NOT NULL,
  `stok_minus` text DEFAULT NULL,
  `tersimpan_sebagai` varchar(20) DEFAULT NULL,
  PRIMARY KEY (`nonota`),
  KEY `ix_waktu_kirim` (`waktu_kirim`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
