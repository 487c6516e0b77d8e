; The demo level's path: straight along the course mesh at z = 0, from
; x = 10 to x = 1830 (the curve runs from the midpoint of the first two
; points to the midpoint of the last two). Along it, by world x: the start
; wall to 20, floor A at height 0 to 400, the slope up to 60 until 600,
; floor B to 900, the gap to 1000, floor C at 20 to 1400 under the hanging
; block (1100 to 1300), the wall up to floor D at 80, and from 1800 the end
; wall.
BSpline demo_path
	asset_type level
	point 0 0 0
	point 20 0 0
	point 920 0 0
	point 1820 0 0
	point 1840 0 0
	contour_source course
