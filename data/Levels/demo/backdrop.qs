; The dusk sky far behind the course, read from "level.qs" by "#include".

quad texture dusk from -400 -200 400 to 2200 600 400
