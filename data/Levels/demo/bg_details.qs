; What lies behind and below the course: a dusk sky behind it and water in
; the gap.

; The quad's top left corner, then its bottom right one.
quad texture dusk from -400 600 400 to 2200 -200 400

water_texture rainbow
water from 900 -20 -60 to 1000 -20 60 scroll 0.1 0.05
