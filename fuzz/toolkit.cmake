# The picture loading paths of the toolkit: bytes to raster, without OpenGL.
vorlix_fuzz_target(jpeg_decoder LIBS vorlix_toolkit)
vorlix_fuzz_target(png_decoder LIBS vorlix_toolkit)
vorlix_fuzz_target(bmp_decoder LIBS vorlix_toolkit)
