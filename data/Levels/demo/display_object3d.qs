; The demo level's 3D display objects.

; The course's ground where the level shows it; its triangles give the level
; path its floors and walls.
DisplayObject3D course
{
	asset_type level
	AnimatedMesh course
}
