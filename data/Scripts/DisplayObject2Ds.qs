; The images that menus and the HUD place on the screen, each a texture of
; "Scripts/Textures.qs".

DisplayObject2D gem
{
	asset_type game
	Texture gem
}

DisplayObject2D pointer
{
	asset_type game
	Texture arrow
}

DisplayObject2D panel
{
	asset_type game
	Texture panel
}

DisplayObject2D sky
{
	asset_type game
	Texture dusk
}
