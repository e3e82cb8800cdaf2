# pictures.cmake -- the nine picture files the game reads, named once for every build that
# ships them: the install (packaging/) and the page's file system (web/).
set(PATHSONG_PICTURES
  titled.pic credits.pic reg.pic choosed.pic level.pic playfld.pic timeout.pic win.pic
  gameover.pic)
list(TRANSFORM PATHSONG_PICTURES PREPEND ${CMAKE_SOURCE_DIR}/assets/
     OUTPUT_VARIABLE PATHSONG_PICTURE_FILES)
