; The fly-by's eye at the start of the demo level: from high above the end
; wall, in a wide arc in front of the course, down to where the player
; camera stands beside the starting point.
BSpline flyby_eye
	asset_type level
	point 1950 320 -700
	point 1800 280 -650
	point 900 180 -750
	point 120 60 -320
	point 70 40 -300
