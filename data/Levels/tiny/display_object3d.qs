; The tiny level's ground: a floor between two walls, with the ground running
; on outside them, down past the bottom of the view.
DisplayObject3D tiny-ground
{
	asset_type level
	AnimatedMesh tinyground
}
