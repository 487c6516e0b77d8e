Fuzz a { asset_type level value 3 }
Fuzz b { name c asset_type game #include inc.qs
Fuzz d { asset_type menu position 1 2 3 visible 0 *break }
