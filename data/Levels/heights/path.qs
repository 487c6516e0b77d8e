; The heights' path: straight along its ground at z = 0, from x = 10 to
; x = 2530. Along it, by distance: the start wall's top to 10, the foot at
; height 0 to 440, a step up to 30 until 640 and another to 60 until 890,
; the slope up to 140 until 1090, the shelf to 1490, the chasm to 1590, a
; lip at 215 to 1595, the ridge at 200 to 1990, the summit at 280 to 2490,
; and the end wall.
BSpline heights_path
	asset_type level
	point 0 0 0
	point 20 0 0
	point 1270 0 0
	point 2520 0 0
	point 2540 0 0
	contour_source heights-ground
