/* The steps of schema/upgrade applied to this database, one row each, and the claim of a workstation
   upgrading it (steps, procedures, triggers), so that two do not do it at once. A database without
   the first table is of the first version. Safe to run again. */
CREATE TABLE IF NOT EXISTS `versi_skema` (
  `versi` int(11) NOT NULL,
  `langkah` varchar(100) NOT NULL,
  `dipasang` datetime NOT NULL,
  PRIMARY KEY (`versi`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
CREATE TABLE IF NOT EXISTS `pembaruan` (
  `nama` varchar(64) NOT NULL,
  `oleh` varchar(64) DEFAULT NULL,
  `mulai` datetime DEFAULT NULL,
  PRIMARY KEY (`nama`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
