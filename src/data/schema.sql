-- The database of the counter program. Money is REAL, counts INTEGER, dates TEXT
-- "yyyy-mm-dd". The CHECKs refuse text where a number belongs, as the engine would
-- otherwise store it as text. Money (金额_) and counts (数量_) are finite, never
-- negative and at most 1000000, as MoneyLimit() and CountLimit() say; a refusal is
-- told by the constraint's name, which names the column.
-- A change here raises user_version; UpgradeSchema brings older files up to it.

PRAGMA application_id = 1129929292;
PRAGMA user_version = 5;

CREATE TABLE 管理员 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    管理帐号 TEXT NOT NULL UNIQUE,
    管理密码 TEXT NOT NULL,
    管理权限 TEXT
);

CREATE TABLE 语言 (
    编号 INTEGER NOT NULL UNIQUE CHECK (typeof(编号) = 'integer'),
    语言 TEXT NOT NULL UNIQUE
);

CREATE TABLE 类别 (
    编号 INTEGER NOT NULL UNIQUE CHECK (typeof(编号) = 'integer'),
    类别 TEXT NOT NULL UNIQUE
);

CREATE TABLE 供货商 (
    编号 INTEGER NOT NULL UNIQUE CHECK (typeof(编号) = 'integer'),
    供货商 TEXT NOT NULL
);

CREATE TABLE 会员类型 (
    编号 INTEGER NOT NULL UNIQUE CHECK (typeof(编号) = 'integer'),
    会员类型 TEXT NOT NULL UNIQUE,
    每日租金 REAL CONSTRAINT 金额_每日租金 CHECK (每日租金 IS NULL OR (typeof(每日租金) IN ('integer', 'real') AND 每日租金 BETWEEN 0 AND 1000000)),
    注册费用 REAL CONSTRAINT 金额_注册费用 CHECK (注册费用 IS NULL OR (typeof(注册费用) IN ('integer', 'real') AND 注册费用 BETWEEN 0 AND 1000000)),
    可借数量 INTEGER CONSTRAINT 数量_可借数量 CHECK (可借数量 IS NULL OR (typeof(可借数量) = 'integer' AND 可借数量 BETWEEN 0 AND 1000000))
);

CREATE TABLE 碟片 (
    碟片编号 TEXT NOT NULL UNIQUE,
    片名 TEXT,
    拼音简码 TEXT,
    主演 TEXT,
    语言 TEXT,
    类别 TEXT,
    价格 REAL CONSTRAINT 金额_价格 CHECK (价格 IS NULL OR (typeof(价格) IN ('integer', 'real') AND 价格 BETWEEN 0 AND 1000000)),
    库存数量 INTEGER CONSTRAINT 数量_库存数量 CHECK (库存数量 IS NULL OR (typeof(库存数量) = 'integer' AND 库存数量 BETWEEN 0 AND 1000000)),
    供货商 TEXT,
    入库日期 TEXT,
    借出次数 INTEGER NOT NULL DEFAULT 0 CONSTRAINT 数量_借出次数 CHECK (typeof(借出次数) = 'integer' AND 借出次数 BETWEEN 0 AND 1000000)
);

CREATE TABLE 会员 (
    会员编号 TEXT NOT NULL UNIQUE,
    会员姓名 TEXT,
    性别 TEXT,
    会员类型 TEXT,
    会员住址 TEXT,
    会员电话 TEXT,
    帐户余额 REAL CONSTRAINT 金额_帐户余额 CHECK (帐户余额 IS NULL OR (typeof(帐户余额) IN ('integer', 'real') AND 帐户余额 BETWEEN 0 AND 1000000)),
    借阅数量 INTEGER NOT NULL DEFAULT 0 CONSTRAINT 数量_借阅数量 CHECK (typeof(借阅数量) = 'integer' AND 借阅数量 BETWEEN 0 AND 1000000),
    加入日期 TEXT
);

CREATE TABLE 交易 (
    交易编号 TEXT NOT NULL UNIQUE,
    会员编号 TEXT,
    碟片编号 TEXT,
    借出日期 TEXT,
    每日租金 REAL CONSTRAINT 金额_每日租金 CHECK (每日租金 IS NULL OR (typeof(每日租金) IN ('integer', 'real') AND 每日租金 BETWEEN 0 AND 1000000)),
    归还日期 TEXT,
    交纳租金 REAL CONSTRAINT 金额_交纳租金 CHECK (交纳租金 IS NULL OR (typeof(交纳租金) IN ('integer', 'real') AND 交纳租金 BETWEEN 0 AND 1000000)),
    注册会费 REAL CONSTRAINT 金额_注册会费 CHECK (注册会费 IS NULL OR (typeof(注册会费) IN ('integer', 'real') AND 注册会费 BETWEEN 0 AND 1000000)),
    交纳会费 REAL CONSTRAINT 金额_交纳会费 CHECK (交纳会费 IS NULL OR (typeof(交纳会费) IN ('integer', 'real') AND 交纳会费 BETWEEN 0 AND 1000000)),
    日期 TEXT,
    备注 TEXT
);

-- The shop's settings, one value per name; a name not stored has the program's
-- default (settings.h).
CREATE TABLE 设置 (
    名称 TEXT PRIMARY KEY NOT NULL,
    值 TEXT NOT NULL
);

-- The windows filter the journal by member, disc, kind and date prefix (LIKE 'yyyy-mm-%',
-- which uses an index only under NOCASE). Where a kind and a date meet (the open
-- rentals and the returns of a period) one index serves both, and it also gives the
-- rows in the order their views list them, so that no list is sorted before its first
-- rows show. The plans are checked by the data tests.
-- A member's rows by kind: the open rentals of one member come straight from it, in
-- the order 出租查询 lists them.
CREATE INDEX 交易_会员编号 ON 交易 (会员编号, 备注, 借出日期 COLLATE NOCASE);
CREATE INDEX 交易_碟片编号 ON 交易 (碟片编号);
CREATE INDEX 交易_备注_借出日期 ON 交易 (备注, 借出日期 COLLATE NOCASE);
CREATE INDEX 交易_备注_归还日期 ON 交易 (备注, 归还日期 COLLATE NOCASE);
CREATE INDEX 交易_借出日期 ON 交易 (借出日期 COLLATE NOCASE);
CREATE INDEX 交易_归还日期 ON 交易 (归还日期 COLLATE NOCASE);
CREATE INDEX 交易_日期 ON 交易 (日期 COLLATE NOCASE);
-- The income of a period is counted and summed from this index alone, day by day in
-- its order: in the column's own collation, as 收入统计 groups, so the period is
-- also given as a range of dates (PeriodRange), which LIKE alone cannot use here.
CREATE INDEX 交易_日期_金额 ON 交易 (日期, 交纳租金, 注册会费, 交纳会费);
CREATE INDEX 会员_会员类型 ON 会员 (会员类型);

-- Views are keyed by their first column: a write through a view row finds its rows
-- by it. Left joins keep a member or rental listed when what it refers to is gone.
-- The journal's views list their rows by the day that selects them, in storing order
-- within a day: the order of the index that finds them.

CREATE VIEW 会员查询 AS
SELECT 会员.会员编号 AS 会员编号, 会员.会员姓名 AS 会员姓名, 会员.会员类型 AS 会员类型,
       会员.性别 AS 性别, 会员.帐户余额 AS 帐户余额, 会员.借阅数量 AS 借阅数量,
       会员类型.可借数量 AS 可借数量, 会员类型.每日租金 AS 每日租金
  FROM 会员 LEFT JOIN 会员类型 ON 会员类型.会员类型 = 会员.会员类型
 ORDER BY 会员.rowid;

CREATE TRIGGER 会员查询_更新 INSTEAD OF UPDATE ON 会员查询
BEGIN
    UPDATE 会员 SET 会员编号 = NEW.会员编号, 会员姓名 = NEW.会员姓名, 会员类型 = NEW.会员类型,
                   性别 = NEW.性别, 帐户余额 = NEW.帐户余额, 借阅数量 = NEW.借阅数量
     WHERE 会员编号 = OLD.会员编号;
    UPDATE 会员类型 SET 可借数量 = NEW.可借数量, 每日租金 = NEW.每日租金
     WHERE 会员类型 = OLD.会员类型
       AND (NEW.可借数量 IS NOT OLD.可借数量 OR NEW.每日租金 IS NOT OLD.每日租金);
END;

CREATE VIEW 出租查询 AS
SELECT 交易.交易编号 AS 交易编号, 会员.会员姓名 AS 会员姓名, 交易.会员编号 AS 会员编号,
       会员.性别 AS 性别, 会员.会员类型 AS 会员类型, 会员.帐户余额 AS 帐户余额,
       会员.借阅数量 AS 借阅数量, 碟片.片名 AS 片名, 交易.碟片编号 AS 碟片编号, 碟片.主演 AS 主演,
       碟片.库存数量 AS 库存数量, 交易.借出日期 AS 借出日期, 交易.归还日期 AS 归还日期,
       交易.每日租金 AS 每日租金, 交易.交纳租金 AS 交纳租金, 交易.交纳会费 AS 交纳会费,
       交易.日期 AS 日期, 交易.备注 AS 备注
  FROM 交易
  LEFT JOIN 会员 ON 会员.会员编号 = 交易.会员编号
  LEFT JOIN 碟片 ON 碟片.碟片编号 = 交易.碟片编号
 WHERE 交易.备注 = '租出'
 ORDER BY 交易.借出日期 COLLATE NOCASE, 交易.rowid;

-- One statement stores a return: the journal row, the disc's stock and the member's
-- count and balance.
CREATE TRIGGER 出租查询_更新 INSTEAD OF UPDATE ON 出租查询
BEGIN
    UPDATE 会员 SET 会员姓名 = NEW.会员姓名, 性别 = NEW.性别, 会员类型 = NEW.会员类型,
                   帐户余额 = NEW.帐户余额, 借阅数量 = NEW.借阅数量
     WHERE 会员编号 = OLD.会员编号;
    UPDATE 碟片 SET 片名 = NEW.片名, 主演 = NEW.主演, 库存数量 = NEW.库存数量
     WHERE 碟片编号 = OLD.碟片编号;
    UPDATE 交易 SET 交易编号 = NEW.交易编号, 会员编号 = NEW.会员编号, 碟片编号 = NEW.碟片编号,
                   借出日期 = NEW.借出日期, 归还日期 = NEW.归还日期, 每日租金 = NEW.每日租金,
                   交纳租金 = NEW.交纳租金, 交纳会费 = NEW.交纳会费, 日期 = NEW.日期, 备注 = NEW.备注
     WHERE 交易编号 = OLD.交易编号;
END;

CREATE VIEW 归还查询 AS
SELECT 交易.交易编号 AS 交易编号, 交易.会员编号 AS 会员编号, 会员.会员姓名 AS 会员姓名,
       交易.碟片编号 AS 碟片编号, 碟片.片名 AS 片名, 交易.每日租金 AS 每日租金,
       交易.借出日期 AS 借出日期, 交易.归还日期 AS 归还日期, 交易.交纳租金 AS 交纳租金
  FROM 交易
  LEFT JOIN 会员 ON 会员.会员编号 = 交易.会员编号
  LEFT JOIN 碟片 ON 碟片.碟片编号 = 交易.碟片编号
 WHERE 交易.备注 = '归还'
 ORDER BY 交易.归还日期 COLLATE NOCASE, 交易.rowid;

CREATE VIEW 收入查询 AS
SELECT 交易.交易编号 AS 交易编号, 交易.会员编号 AS 会员编号, 会员.会员姓名 AS 会员姓名,
       交易.备注 AS 备注, 交易.日期 AS 日期, 交易.交纳租金 AS 交纳租金,
       交易.注册会费 AS 注册会费, 交易.交纳会费 AS 交纳会费
  FROM 交易
  LEFT JOIN 会员 ON 会员.会员编号 = 交易.会员编号
 WHERE 交易.日期 IS NOT NULL AND 交易.日期 <> ''
 ORDER BY 交易.日期 COLLATE NOCASE, 交易.rowid;

-- Grouped by the date in the column's own collation: only then does a condition on
-- 日期 put on this view reach the journal's date index; with a range of dates beside
-- the pattern the groups come in the order of 交易_日期_金额, unsorted.
CREATE VIEW 收入统计 AS
SELECT 日期, total(交纳租金) AS 交纳租金总计, total(注册会费) AS 注册会费总计,
       total(交纳会费) AS 交纳会费总计
  FROM 交易
 WHERE 日期 IS NOT NULL AND 日期 <> ''
 GROUP BY 日期
 ORDER BY 日期;
