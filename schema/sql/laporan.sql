/* What the reports (ribbon page Laporan) need of a database; safe to run again. Delimiter "$$".
   - kartu_stok.hpp: the cost of one base unit of the item when the row was written (the item's
     hargapokok at that moment), so that a sale's cost of goods sold is the cost it had when the
     goods left, not today's. A trigger fills it from the item's own row (one read by its primary
     key, a row the sale has just read); rows written before it existed keep NULL, and the reports
     take the item's current cost for them.
   - an index on the card's date, for the stock of every item as of a past day and for the sales of
     the last days (reorder list).
   - the last filter of each report per user.
   - the seven report menus (22..28) for the Administrator level of an existing database. */
ALTER TABLE `kartu_stok` ADD COLUMN IF NOT EXISTS `hpp` decimal(19,4) DEFAULT NULL $$

CREATE INDEX IF NOT EXISTS `ix_tanggal` ON `kartu_stok` (`tanggal`) $$

DROP TRIGGER IF EXISTS `kartu_stok_hpp_bi` $$
CREATE TRIGGER `kartu_stok_hpp_bi` BEFORE INSERT ON `kartu_stok` FOR EACH ROW
  SET NEW.hpp = IFNULL(NEW.hpp, (SELECT b.hargapokok FROM barang b WHERE b.kodebarang=NEW.kodebarang)) $$

CREATE TABLE IF NOT EXISTS `laporan_filter` (
  `iduser` int(11) NOT NULL,
  `laporan` varchar(40) NOT NULL,
  `nilai` text,
  PRIMARY KEY (`iduser`, `laporan`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8 $$

INSERT IGNORE INTO `user_hakakses` (`idlevel`, `idmenu`, `status`, `tambah`, `ubah`, `hapus`, `cetak`)
  SELECT `idlevel`, `m`.`idmenu`, 1, 1, 1, 1, 1 FROM `user_level`
    JOIN (SELECT 22 AS `idmenu` UNION ALL SELECT 23 UNION ALL SELECT 24 UNION ALL SELECT 25
          UNION ALL SELECT 26 UNION ALL SELECT 27 UNION ALL SELECT 28) `m`
  WHERE `idlevel` = 1 $$
