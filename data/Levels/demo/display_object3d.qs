; The demo level's 3D display objects.

; The course's ground where the level shows it; its triangles give the level
; path its floors and walls.
DisplayObject3D course
{
	asset_type level
	AnimatedMesh course
}

; The earth below it, down past the bottom of the view.
DisplayObject3D course-foot
{
	asset_type level
	AnimatedMesh coursefoot
}

; The door at the end of floor D, against the end wall: a lit doorway in a
; golden frame, where the teleporter takes the player on.
DisplayObject3D end-door
{
	asset_type level
	AnimatedMesh enddoor
	pos 1800 80 0
}
