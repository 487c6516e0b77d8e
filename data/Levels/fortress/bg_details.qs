; What lies behind the fortress: a dusk sky over its curtain wall, and the
; water of the moat.

; The quad's top left corner, then its bottom right one.
quad texture dusk from -900 900 450 to 2400 -900 450

water_texture rainbow
water from 820 -60 -60 to 900 -60 60 scroll 0.02 0.04
