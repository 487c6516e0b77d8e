; The fortress's 3D display objects.

; The yard, the moat and the keep's court where the level shows them; their
; triangles give the level path its floors and walls.
DisplayObject3D fortress-ground
{
	asset_type level
	AnimatedMesh fortress
}
