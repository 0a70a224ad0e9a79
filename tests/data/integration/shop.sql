-- A small schema in the SQL that all three servers accept.
CREATE TABLE customer (
  id INTEGER NOT NULL,
  name VARCHAR(40) NOT NULL,
  CONSTRAINT pk_customer PRIMARY KEY (id),
  CONSTRAINT ak_customer_name UNIQUE (name)
);
CREATE TABLE orders (
  id INTEGER NOT NULL,
  customer_id INTEGER NOT NULL,
  total DECIMAL(10,2) DEFAULT 0 CHECK (total >= 0),
  CONSTRAINT pk_orders PRIMARY KEY (id),
  CONSTRAINT fk_orders_customer FOREIGN KEY (customer_id) REFERENCES customer (id) ON DELETE CASCADE
);
INSERT INTO customer (id, name) VALUES (1, 'Ann');
INSERT INTO orders (id, customer_id, total) VALUES (10, 1, 5.5);
