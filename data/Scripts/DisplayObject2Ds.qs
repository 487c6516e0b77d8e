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

; The HUD's pieces.
DisplayObject2D hud-life
{
	asset_type game
	Texture hud-life
}

DisplayObject2D hud-bar-frame
{
	asset_type game
	Texture hud-bar-frame
}

DisplayObject2D hud-bar-green
{
	asset_type game
	Texture hud-bar-green
}

DisplayObject2D hud-bar-red
{
	asset_type game
	Texture hud-bar-red
}

DisplayObject2D hud-corner-tl
{
	asset_type game
	Texture hud-corner-tl
}

DisplayObject2D orb
{
	asset_type game
	Texture orb
}
