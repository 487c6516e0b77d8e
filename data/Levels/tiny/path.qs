; The tiny level's path: straight along its ground at z = 0, from x = 10 to
; x = 390. Along it, by distance: the start wall's top to 10, the floor at
; height 0 to 370, and the end wall.
BSpline tiny_path
	asset_type level
	point 0 0 0
	point 20 0 0
	point 380 0 0
	point 400 0 0
