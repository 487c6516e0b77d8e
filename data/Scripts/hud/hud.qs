; The HUD over the level, on the virtual 1024 x 768 screen. Items draw in
; the order of their numbers: a backdrop comes before what it backs, and the
; free items (player_continues, graphic, effect) draw over the rest.

; The lives: icon n shows while the player has more than n.
item player_life 0
{
	image hud-life
	pos 16 16
	dim 32 32
}

item player_life 1
{
	image hud-life
	pos 52 16
	dim 32 32
}

item player_life 2
{
	image hud-life
	pos 88 16
	dim 32 32
}

item player_life 3
{
	image hud-life
	pos 124 16
	dim 32 32
}

item player_life 4
{
	image hud-life
	pos 160 16
	dim 32 32
}

; The player's health: the fill is drawn white, so that its image gives the
; colour and a flash comes back to it.
item player_health_bar_bg
{
	image hud-bar-frame
	pos 16 56
	dim 216 24
}

item player_health_bar
{
	image hud-bar-green
	pos 20 60
	dim 208 16
	color 0xFFFFFFFF
}

; The current shuriken: the figure of its kind turns here; without one, the
; kind's name shows.
item player_shuriken
{
	font hud
	string shuriken
	pos 40 108
	rot_axis 0 1 0
	rot_speed 2
}

item player_sword
{
	font hud
	string slash
	pos 72 92
	color 0xFFFFFFFF
}

; The panel behind the score and the time.
item player_continues
{
	image panel
	pos 700 12
	dim 312 80
}

; Score and time each have a dark copy two units down and right.
item player_score_bg
{
	font hud
	pos 722 22
	color 0xFF101010
}

item player_score
{
	font hud
	pos 720 20
	color 0xFFF8E038
}

; The boss: its bar and name show from its first hit until it dies.
item boss_health_bar_bg
{
	image hud-bar-frame
	pos 296 712
	dim 432 28
}

item boss_health_bar
{
	image hud-bar-red
	pos 300 716
	dim 424 20
	color 0xFFFFFFFF
}

item boss_name
{
	font hud
	pos 300 676
	color 0xFFFFFFFF
}

item timer_bg
{
	font hud
	pos 722 54
	color 0xFF101010
}

item timer
{
	font hud
	pos 720 52
	color 0xFFFFFFFF
}

; A gold line under the panel, then gold corners a little in from the
; screen's. The four corners are one image, mirrored by a negative width or
; height (drawn from the far edge back), so that they go to the screen
; together.
item graphic 0
{
	rect 700 96 1012 99
	color 0xFFDCC864
}

item graphic 1
{
	image hud-corner-tl
	pos 4 4
	dim 32 32
}

item graphic 2
{
	image hud-corner-tl
	pos 1020 4
	dim -32 32
}

item graphic 3
{
	image hud-corner-tl
	pos 4 764
	dim 32 -32
}

item graphic 4
{
	image hud-corner-tl
	pos 1020 764
	dim -32 -32
}

; A gem turns beside the panel inside four small gold corners, the same
; image as the screen's, so that all eight go to the screen together.
item effect 0
{
	image hud-corner-tl
	pos 640 28
	dim 10 10
}

item effect 1
{
	image hud-corner-tl
	pos 688 28
	dim -10 10
}

item effect 2
{
	image hud-corner-tl
	pos 640 76
	dim 10 -10
}

item effect 3
{
	image hud-corner-tl
	pos 688 76
	dim -10 -10
}

item effect 4
{
	mesh hud-gem
	pos 664 52
	dim 1 1
	rot_axis 0 1 0
	rot_speed 1.5
}

; What runs on a death, a new shuriken kind, a new slash level and a new
; boss: nothing fires these lists, so they hold no events.
event player_death player_death.qs
event new_shuriken new_shuriken.qs
event new_sword new_sword.qs
event new_boss new_boss.qs
