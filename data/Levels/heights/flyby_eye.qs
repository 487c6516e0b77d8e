; Where the camera's eye flies in the heights' opening fly-by: from high over
; the summit, down along the mountainside, to beside the player at the foot.
BSpline heights_flyby_eye
	asset_type level
	point 2700 760 -760
	point 2300 620 -680
	point 1700 460 -600
	point 1100 300 -500
	point 500 140 -400
	point 70 50 -300
	point 60 40 -300
