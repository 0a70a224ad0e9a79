CREATE TABLE first_one (id INTEGER);
CREATE TABLE broken (id INTEGER NOT NULL,,);
CREATE TABLE never_reached (id INTEGER);
