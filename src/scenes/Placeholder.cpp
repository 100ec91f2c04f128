namespace kites_game_placeholder {}
