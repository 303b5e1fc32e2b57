/* The change counter of the items' catalogue, which a till's local copy is brought up to date by:
   each row of barang, barang_harga and barang_satuan carries in `versi` the counter's value of the
   write that last changed it (fn_versi_data, called in the writer's own transaction by the triggers
   of versi_katalog.sql, which are made anew at each install since a restore cannot carry triggers
   over), and the code of an item that lost a row (a deleted row, or one moved to another code) is
   logged in `katalog_hapus` under its counter. A till asks "what changed since N" through the index
   on each `versi`. The stock balance (kartu_stok_saldo) is stamped the same way by stok_saldo.sql,
   which makes that table. The columns are hidden from SELECT * and from inserts without a column
   list, which other workstations may still send. */
CREATE TABLE IF NOT EXISTS `versi_data` (
  `nama` varchar(20) NOT NULL,
  `versi` bigint NOT NULL DEFAULT 0,
  PRIMARY KEY (`nama`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
INSERT IGNORE INTO `versi_data` (`nama`, `versi`) VALUES ('katalog', 0);
CREATE TABLE IF NOT EXISTS `katalog_hapus` (
  `versi` bigint NOT NULL,
  `kodebarang` varchar(20) NOT NULL,
  PRIMARY KEY (`versi`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
ALTER TABLE `barang` ADD COLUMN IF NOT EXISTS `versi` bigint NOT NULL DEFAULT 0 INVISIBLE;
ALTER TABLE `barang_harga` ADD COLUMN IF NOT EXISTS `versi` bigint NOT NULL DEFAULT 0 INVISIBLE;
ALTER TABLE `barang_satuan` ADD COLUMN IF NOT EXISTS `versi` bigint NOT NULL DEFAULT 0 INVISIBLE;
CREATE INDEX IF NOT EXISTS `ix_versi` ON `barang` (`versi`);
CREATE INDEX IF NOT EXISTS `ix_versi` ON `barang_harga` (`versi`);
CREATE INDEX IF NOT EXISTS `ix_versi` ON `barang_satuan` (`versi`);
/* Sale numbers a till reserves a block of at once (documents/NumberBlock.h), so that a sale rung up
   while the server cannot be reached already has its number: each block with the workstation that
   holds it, and, once it is given back, the numbers of it that no sale used, so that every gap in
   the numbering is explained by an unused number or a block still held. */
CREATE TABLE IF NOT EXISTS `nomor_blok` (
  `idblok` int(11) NOT NULL AUTO_INCREMENT,
  `tabel` varchar(20) NOT NULL,
  `prefix` varchar(5) NOT NULL,
  `awal` int(11) NOT NULL,
  `akhir` int(11) NOT NULL,
  `komputer` varchar(64) NOT NULL,
  `dipesan` datetime NOT NULL,
  `dikembalikan` datetime DEFAULT NULL,
  PRIMARY KEY (`idblok`),
  KEY `ix_tabel` (`tabel`, `awal`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `nomor_tidak_terpakai` (
  `nomor` varchar(20) NOT NULL,
  `idblok` int(11) NOT NULL,
  `dicatat` datetime NOT NULL,
  PRIMARY KEY (`nomor`),
  KEY `ix_idblok` (`idblok`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
