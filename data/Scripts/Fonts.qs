; The typefaces of the game's texts. A font block takes no closing brace: the
; first word it does not know (the next "Font") ends it. Height is the
; height of a line in pixels.

; The debug text (Alt+F, Alt+D), which the game looks up by this name.
Font Test
	Face "DejaVu Sans"
	Height 40
	Bold True

; Titles of the menus.
Font title
	Face "DejaVu Serif"
	Height 48
	Bold True

; The HUD's small print.
Font small
	Face "DejaVu Sans Mono"
	Height 18
	Italic True

; The HUD's numbers and names.
Font hud
	Face "DejaVu Sans"
	Height 30
	Bold True

; The menus' options and texts.
Font menu
	Face "DejaVu Sans"
	Height 28
	Bold True
