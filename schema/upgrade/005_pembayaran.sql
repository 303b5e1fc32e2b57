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
