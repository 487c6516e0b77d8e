; An extra path on floor D, beside the level path, from x = 1420 to
; x = 1780 at z = 30.
BSpline upper_path
	asset_type level
	point 1410 80 30
	point 1430 80 30
	point 1770 80 30
	point 1790 80 30
