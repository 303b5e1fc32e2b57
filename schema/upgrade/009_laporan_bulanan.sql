/* The reports' figures per month, beside those per day (laporan.sql), so that a report over months
   reads a row per item and month instead of one per item and day: a year of a big shop is twelve
   rows an item. Both are kept by the stock card's triggers in the transaction that writes the card,
   and filled from the card by the first connect after this step (laporan.sql's version).
   - jual_bulanan: jual_harian summed per month (`bulan`, the month's first day), warehouse and item.
   - stok_bulanan: stok_harian summed per month, warehouse and item, with the month's first day that
     moved (`hari`) and the cost that day's row kept, so the stock as of a past day reads the days
     left in its month and the months after it. */
CREATE TABLE IF NOT EXISTS `jual_bulanan` (
  `bulan` date NOT NULL,
  `idgudang` int(11) NOT NULL,
  `kodebarang` varchar(20) NOT NULL,
  `qty` decimal(24,6) NOT NULL DEFAULT 0,
  `bruto` decimal(24,6) NOT NULL DEFAULT 0,
  `diskbaris` decimal(24,6) NOT NULL DEFAULT 0,
  `disknota` decimal(24,6) NOT NULL DEFAULT 0,
  `hpp` decimal(24,6) NOT NULL DEFAULT 0,
  `qtyretur` decimal(24,6) NOT NULL DEFAULT 0,
  `retur` decimal(24,6) NOT NULL DEFAULT 0,
  `hppretur` decimal(24,6) NOT NULL DEFAULT 0,
  PRIMARY KEY (`bulan`, `idgudang`, `kodebarang`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `stok_bulanan` (
  `bulan` date NOT NULL,
  `idgudang` int(11) NOT NULL,
  `kodebarang` varchar(20) NOT NULL,
  `gerak` decimal(24,6) NOT NULL DEFAULT 0,
  `hari` date NOT NULL,
  `hpp` decimal(19,4) DEFAULT NULL,
  PRIMARY KEY (`bulan`, `idgudang`, `kodebarang`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
